// Runs of other programs for the korvadelin-qa tests: the built korvadelin-qa, and a browser.
#pragma once

#include <string>
#include <vector>

#include "run/scratch.h"

namespace korvadelin::qa::testing {

using korvadelin::testing::RunResult;

// Runs `binary` with `args` in `dir`, standard input empty, both streams captured. The program
// and everything it starts are killed after `timeout_seconds`; the status is then 124.
RunResult run_program(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& dir, int timeout_seconds = 120);

// The built korvadelin-qa with `args`, in `dir`.
RunResult run_qa(const std::vector<std::string>& args, const std::string& dir);

// The full path of the first of `names` found on PATH, or "".
std::string find_program(const std::vector<std::string>& names);

// "key: value" lines of a summary; the first value of each key.
std::string summary_value(const std::string& summary, const std::string& key);

}  // namespace korvadelin::qa::testing
