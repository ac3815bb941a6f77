// The fixture of the real-client tests, one test for each AERMET release built from source (the
// release is the parameter; without its executable the test skips), and the reading of the
// inputs that the tests trace through AERMET.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aermet/control_files.h"
#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {

class AermetRealClient : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;

  // korvadelin-aermet with --run into `out`; returns its result after checking that AERMET
  // finished with no E message and every quarter complete, or with `status` 3, a quarter under
  // the bound.
  RunResult run(const std::string& surface, const std::string& upper_air, const std::string& out,
                std::vector<std::string> extra, int status = 0);

  std::vector<SfcHour> sfc(const std::string& out, std::string* header = nullptr);

  // Writes generated files and returns them.
  GeneratedFiles generate(const GeneratorSettings& settings, const std::string& name);

  bool current() const { return GetParam() == "24142"; }
  std::string upper_air_qa(const std::string& out);

  korvadelin::testing::Scratch scratch_;
  std::string executable_;
  Route route_;
};

// Value n (from 1) of a surface input line, as written by the generator or the example.
double surface_value(const std::string& line, int n);
// The lines of `text`, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// Expects the console line that counts the soundings extracted and the surface hours read.
void expect_counts(const RunResult& r, std::int64_t soundings, std::int64_t hours);

}  // namespace korvadelin::aermet::testing
