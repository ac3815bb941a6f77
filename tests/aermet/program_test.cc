// Runs of the built korvadelin-aermet without AERMET: the files it writes against the converter's
// own bytes, the console, and its refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "run/scratch.h"
#include "support.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::read_file;
using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

std::vector<std::string> example_args(const std::string& out, std::vector<std::string> extra) {
  std::vector<std::string> args{kExamples + "surface.txt",
                                kExamples + "upperair.txt",
                                out,
                                "--lat",
                                "23.5",
                                "--lon",
                                "120.25",
                                "--elev",
                                "31.6",
                                "--utc-offset",
                                "+8",
                                "--albedo",
                                "0.15",
                                "--bowen",
                                "1",
                                "--roughness",
                                "0.1"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// The converter's outputs for the example, written in `scratch`.
void convert_example(const Scratch& scratch) {
  const RunResult r = run_converter({kExamples + "surface.txt", kExamples + "upperair.txt",
                                     "surface.out", "upperair.out", "23.5", "120.25", "31.6"},
                                    scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AermetProgram, OlderReleasesGetTheConvertersOwnBytes) {
  Scratch scratch;
  convert_example(scratch);
  for (const std::string release : {"16216", "11059"}) {
    SCOPED_TRACE(release);
    const RunResult r =
        run_aermet_program(example_args(release, {"--release", release}), scratch.dir());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scratch.read(release + "/SURFACE.OUT"), scratch.read("surface.out"));
    EXPECT_EQ(scratch.read(release + "/UPPERAIR.OUT"), scratch.read("upperair.out"));
    EXPECT_NE(r.out.find("cp STAGE2.INP AERMET.INP && aermet"), std::string::npos) << r.out;
  }
}

// In millimetres the older releases get value 14 x 100 in columns 11-15; nothing else changes.
TEST(AermetProgram, MillimetresChangeOnlyThePrecipitationColumnForOlderReleases) {
  Scratch scratch;
  convert_example(scratch);
  const RunResult r = run_aermet_program(
      example_args("mm", {"--release", "16216", "--precip-unit", "mm"}), scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> ours = lines_of(scratch.read("mm/SURFACE.OUT"));
  const std::vector<std::string> converter = lines_of(scratch.read("surface.out"));
  ASSERT_EQ(ours.size(), converter.size());
  int rainy = 0;
  for (std::size_t n = 0; n < ours.size(); n += 2) {
    EXPECT_EQ(ours[n + 1], converter[n + 1]);
    EXPECT_EQ(ours[n].substr(0, 10) + ours[n].substr(15),
              converter[n].substr(0, 10) + converter[n].substr(15));
    const int thousandths = std::stoi(converter[n].substr(10, 5));
    EXPECT_EQ(std::stoi(ours[n].substr(10, 5)), thousandths / 10) << converter[n];
    rainy += thousandths > 0 ? 1 : 0;
  }
  EXPECT_GT(rainy, 0);
}

// 24142 gets the converter's blocks with 99999 as the one missing value: in the header fields
// and for a level's wind codes. Every other byte is the converter's.
TEST(AermetProgram, The24142FslFileIsTheConvertersWithOneMissingValue) {
  Scratch scratch;
  convert_example(scratch);
  const RunResult r = run_aermet_program(example_args("out", {}), scratch.dir());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> ours = lines_of(scratch.read("out/upperair.fsl"));
  std::vector<std::string> expected = lines_of(scratch.read("upperair.out"));
  int replaced = 0;
  for (std::string& line : expected) {
    const int type = std::stoi(line.substr(0, 7));
    for (std::size_t field = 1; field * 7 + 7 <= line.size(); ++field) {
      const std::string value = line.substr(field * 7, 7);
      const bool header_code = (type == 2 || type == 3) && value == "  32767";
      const bool wind_code = (type == 9 || type == 5) && ((field == 5 && value == "    999") ||
                                                          (field == 6 && value == "   9990"));
      if (!header_code && !wind_code) continue;
      line.replace(field * 7, 7, "  99999");
      ++replaced;
    }
  }
  EXPECT_EQ(ours, expected);
  EXPECT_GT(replaced, 14 * 6);  // five in each line 2, one in each line 3, and the calm levels
  EXPECT_NE(r.out.find("aermet aermet.inp"), std::string::npos) << r.out;
  const std::string extract = scratch.read("out/surface.ext");
  EXPECT_EQ(lines_of(extract).size(), 5u + 168u);
  EXPECT_NE(extract.find("DATES 2015 03 02 2015 03 08\n"), std::string::npos);
  // The hours wait in a scratch file beside it while the dates are found; none is left.
  EXPECT_NE(::access(scratch.path("out/surface.ext.lines").c_str(), F_OK), 0);
}

TEST(AermetProgram, AnEarlierRunIsKeptUnlessForced) {
  Scratch scratch;
  ASSERT_EQ(run_aermet_program(example_args("out", {}), scratch.dir()).status, 0);
  scratch.write("out/notes.txt", "mine\n");
  const RunResult again = run_aermet_program(example_args("out", {}), scratch.dir());
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("holds files of an earlier run (upperair.fsl, surface.ext"),
            std::string::npos)
      << again.err;
  const RunResult forced = run_aermet_program(example_args("out", {"--force"}), scratch.dir());
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(scratch.read("out/notes.txt"), "mine\n");
}

TEST(AermetProgram, FailuresAreExitStatus2WithTheSystemsText) {
  Scratch scratch;
  ASSERT_EQ(::mkdir(scratch.path("full").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("/dev/full", scratch.path("full/upperair.fsl").c_str()), 0);
  const RunResult full = run_aermet_program(example_args("full", {"--force"}), scratch.dir());
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.err.find("cannot write 'full/upperair.fsl': No space left on device"),
            std::string::npos)
      << full.err;

  const RunResult missing = run_aermet_program(
      {"nothing.txt", kExamples + "upperair.txt", "out", "--lat", "0", "--lon", "0", "--elev", "0",
       "--utc-offset", "0", "--albedo", "0.2", "--bowen", "1", "--roughness", "0.1"},
      scratch.dir());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("File 'nothing.txt' does not exist"), std::string::npos)
      << missing.err;

  const RunResult no_run = run_aermet_program(
      example_args("run", {"--run", scratch.path("no-such-aermet")}), scratch.dir());
  EXPECT_EQ(no_run.status, 2);
  EXPECT_NE(no_run.err.find("No such file or directory"), std::string::npos) << no_run.err;

  const RunResult wrong = run_aermet_program({"--lat", "x"}, scratch.dir());
  EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace korvadelin::aermet::testing
