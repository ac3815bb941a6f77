/*
 * Runs an installed AERMET through the built program for each release a test is parameterized
 * with, and reads back what it wrote. SetUp finds the executable and the release's route, run
 * starts the program in the scratch folder, and sfc and upper_air_qa then read that run's output
 * under the file names the route gives. Inputs made by generate must be written before run is
 * given their names.
 */
#include "real_client.h"

#include <sstream>

namespace korvadelin::aermet::testing {
namespace {

Release release_of(const std::string& name) {
  // Any name but the first two falls through to k11059.
  return name == "24142" ? Release::k24142 : name == "16216" ? Release::k16216 : Release::k11059;
}

}  // namespace

void AermetRealClient::SetUp() {
  executable_ = aermet_executable(GetParam());
  // The skip returns here, so route_ is set only when an executable was found.
  if (executable_.empty()) GTEST_SKIP() << aermet_missing_text(GetParam());
  route_ = route_for(release_of(GetParam()));
}

RunResult AermetRealClient::run(const std::string& surface, const std::string& upper_air,
                                const std::string& out, std::vector<std::string> extra,
                                int status) {
  std::vector<std::string> args{surface,    upper_air, out,        "--release",
                                GetParam(), "--run",   executable_};
  args.insert(args.end(), extra.begin(), extra.end());
  const RunResult r = run_aermet_program(args, scratch_.dir());
  EXPECT_EQ(r.status, status) << r.out << r.err;
  // Any status but 0 still expects AERMET to have finished, with a quarter under the limit.
  EXPECT_NE(r.out.find(status == 0 ? "AERMET finished successfully.\n"
                                   : "AERMET finished successfully, but a quarter is under"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Messages: 0 E,"), std::string::npos) << r.out;
  return r;
}

std::vector<SfcHour> AermetRealClient::sfc(const std::string& out, std::string* header) {
  return read_sfc(scratch_.read(out + "/" + route_.surface_output), header);
}

GeneratedFiles AermetRealClient::generate(const GeneratorSettings& settings,
                                          const std::string& name) {
  GeneratedFiles files = generate_station_files(settings);
  scratch_.write(name + "-sf.txt", files.surface);
  scratch_.write(name + "-ua.txt", files.upper_air);
  return files;
}

std::string AermetRealClient::upper_air_qa(const std::string& out) {
  return scratch_.read(out + "/" + route_.upper_air_qa);
}

double surface_value(const std::string& line, int n) {
  // Fields are 7 wide and n counts from 1: n = 3 reads offsets 31 to 37. A blank field or a line
  // too short throws.
  return std::stod(line.substr(static_cast<std::size_t>(17 + 7 * (n - 1)), 7));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_counts(const RunResult& r, std::int64_t soundings, std::int64_t hours) {
  EXPECT_NE(r.out.find("Soundings extracted: " + std::to_string(soundings) +
                       "; surface hours read: " + std::to_string(hours) + "\n"),
            std::string::npos)
      << r.out;
}

}  // namespace korvadelin::aermet::testing
