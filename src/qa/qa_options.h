// The korvadelin-qa command line: the two input files and the options, parsed by CLI11 into a
// plain options value, with the refusals in the program's own words. Below the run (qa_run),
// which takes what this returns.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "aermet/aermet_release.h"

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
};

// What the command line came to: options to run with, or an exit status with the usage, the
// version or a refusal to write.
struct ParsedQaCommandLine {
  std::optional<QaOptions> options;
  int status = kExitPassOrWarn;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Two file names and the options, in any order; "--report=FILE" works as well as
// "--report FILE", and an option given twice keeps its last value. A refusal names the first
// fault in the order of the arguments, then shows the usage.
ParsedQaCommandLine parse_qa_command_line(int argc, const char* const* argv);

}  // namespace korvadelin::qa
