// Runs of other programs for the end-to-end tests (a built program, AERMET, a browser), finding a
// program on PATH, and reading a summary's "key: value" lines.
#pragma once

#include <string>
#include <vector>

#include "support/scratch.h"

namespace korvadelin::testing {

// Runs `binary` with `args` in `dir`, standard input empty, both streams captured. The program
// and everything it starts are killed after `timeout_seconds`; the status is then 124.
RunResult run_program(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, int timeout_seconds = 120);

#ifdef _WIN32
// The same run on Windows, through CreateProcessW (process_windows.cc).
RunResult run_windows_process(const std::string& binary, const std::vector<std::string>& args,
                              const std::string& dir, int timeout_seconds);
#endif

// The full path of the first of `names` found on PATH, or "".
std::string find_program(const std::vector<std::string>& names);

// "key: value" lines of a summary; the first value of each key.
std::string summary_value(const std::string& summary, const std::string& key);

}  // namespace korvadelin::testing
