// Support for the tests that run AERMOD, built from source, on the .SFC and .PFL files that
// AERMET makes from korvadelin-aermet's files, and read AERMOD's own counts of the hours.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin::aermet::testing {

// The AERMOD executable (KORVADELIN_AERMOD_DIR/21112/aermod), or "" when it is not built.
std::string aermod_executable();

// The one line a test without it skips with.
std::string aermod_missing_text();

// AERMOD's own counts at the end of its output file.
struct AermodTotals {
  bool ran = false;                // the output file holds the totals
  std::int64_t fatal_errors = -1;  // "A Total of N Fatal Error Message(s)"
  std::int64_t hours_processed = -1;
  std::int64_t calm_hours = -1;
  std::int64_t missing_hours = -1;
  std::string messages;  // the first error lines, for a failing test's message
};

// The totals of the last message summary in the text of an AERMOD output file. The hour counts
// stay -1 when AERMOD processed no hour (it writes them only then).
AermodTotals read_aermod_totals(const std::string& output);

// Runs AERMOD in `dir` on `sfc` and `pfl` (names within `dir`) with a unit-emission point-source
// deck of its own, written as `dir`/aermod.inp; the output is `dir`/aermod.out. The station ids
// come from the .SFC header and the year from its first hour, so that AERMOD's checks of both
// pass; the profile base elevation (metres above sea level) is a parameter, since neither file
// holds it. When the run leaves no totals, `messages` says why.
AermodTotals run_aermod(const std::string& dir, const std::string& sfc, const std::string& pfl,
                        double profile_base_m);

}  // namespace korvadelin::aermet::testing
