// The built korvadelin-qa, run for its end-to-end tests.
#pragma once

#include <string>
#include <vector>

#include "support/program.h"

namespace korvadelin::qa::testing {

// The built korvadelin-qa with `args`, in `dir`.
inline korvadelin::testing::RunResult run_qa(const std::vector<std::string>& args,
                                             const std::string& dir) {
  return korvadelin::testing::run_program(KORVADELIN_QA_BINARY, args, dir);
}

}  // namespace korvadelin::qa::testing
