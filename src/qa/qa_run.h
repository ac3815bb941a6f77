// The korvadelin-qa run: the command line, the two inputs opened and read exactly as the converter
// opens and reads them, the summary on standard output, the optional audit log and HTML report,
// and the exit status.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/aermet_release.h"
#include "run/program.h"

namespace korvadelin::qa {

inline constexpr int kExitPassOrWarn = 0;
inline constexpr int kExitFail = 1;
inline constexpr int kExitError = 2;  // a bad command line, an input that cannot be read, a
                                      // report or audit log that cannot be written

inline constexpr std::string_view kQaUsage =
    "usage: korvadelin-qa file_sf file_up [--report report.html] [--audit audit.csv]\n"
    "                     [--audit-outside] [--station lat lon ele] [--release "
    "24142|16216|11059]\n";

struct QaOptions {
  std::string surface_path;
  std::string upper_air_path;
  std::string report_path;                            // empty: no report
  std::string audit_path;                             // empty: no audit log
  bool audit_outside = false;                         // also log the records outside the soundings
  std::optional<std::array<std::string, 3>> station;  // lat, lon, ele as typed for the converter
  aermet::AermetRelease release = aermet::kDefaultRelease;
  bool help = false;
  bool version = false;
};

// Two positional arguments and the options, in any order; "--report=FILE" works as well as
// "--report FILE". Returns nullopt and sets `error` on a command line it cannot take.
std::optional<QaOptions> parse_qa_options(const std::vector<std::string_view>& arguments,
                                          std::string& error);

// The korvadelin-qa run under the program entry, which ignores SIGPIPE and reports memory
// exhaustion that leaves it with kExitError.
int run_qa(int argc, const char* const* argv);

inline constexpr Program kQaProgram{run_qa, kExitError};

}  // namespace korvadelin::qa
