// AERMOD 21112, built from source, on the .SFC and .PFL files that AERMET makes from
// korvadelin-aermet's files: the example week through 24142 and 16216 is read without a fatal
// error, every hour processed, and AERMOD's calm and missing hours are those of the .SFC; the
// files of 11059 are refused for their version.
#include <gtest/gtest.h>

#include "aermod_support.h"
#include "run/scratch.h"
#include "support.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";
constexpr double kElevation = 31.6;  // the example station's, the base of its profiles

// korvadelin-aermet with --run through AERMET `release` on the example week, into `out`.
void run_example(const Scratch& scratch, const std::string& release, const std::string& out) {
  const RunResult r = run_aermet_program({kExamples + "surface.txt",
                                          kExamples + "upperair.txt",
                                          out,
                                          "--release",
                                          release,
                                          "--run",
                                          aermet_executable(release),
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
                                          "1.0",
                                          "--roughness",
                                          "0.1"},
                                         scratch.dir());
  ASSERT_EQ(r.status, 0) << r.out << r.err;
}

TEST(AermodAermetRealClient, ReadsTheExampleWeekOfCurrentReleases) {
  if (aermod_executable().empty()) GTEST_SKIP() << aermod_missing_text();
  for (const char* release : {"24142", "16216", "11059"}) {
    if (aermet_executable(release).empty()) GTEST_SKIP() << aermet_missing_text(release);
  }
  struct Case {
    std::string release, sfc, pfl;
  };
  for (const Case& c :
       {Case{"24142", "aermet.sfc", "aermet.pfl"}, Case{"16216", "AERMET.SFC", "AERMET.PFL"}}) {
    SCOPED_TRACE(c.release);
    Scratch scratch;
    ASSERT_NO_FATAL_FAILURE(run_example(scratch, c.release, "out"));
    // By hand in the .SFC, by AERMOD's rules: 3 March 04 is the one hour with a reference wind
    // speed of 0 (calm); 2 March 01 has no earlier hour to carry its wind direction from, and
    // its 999 makes it the one missing hour. Every other hour is complete.
    const std::vector<SfcHour> hours = read_sfc(scratch.read("out/" + c.sfc));
    ASSERT_EQ(hours.size(), 168u);
    EXPECT_EQ(find_hour(hours, 2015, 3, 3, 4)->wind_speed, 0.0);
    EXPECT_EQ(find_hour(hours, 2015, 3, 2, 1)->wind_direction, 999.0);

    const AermodTotals t = run_aermod(scratch.path("out"), c.sfc, c.pfl, kElevation);
    ASSERT_TRUE(t.ran) << t.messages;
    EXPECT_EQ(t.fatal_errors, 0) << t.messages;
    EXPECT_EQ(t.hours_processed, 168);
    EXPECT_EQ(t.calm_hours, 1);
    EXPECT_EQ(t.missing_hours, 1);
  }

  // 11059's version in the .SFC header is older than AERMOD accepts: refused at setup, no hour.
  Scratch scratch;
  ASSERT_NO_FATAL_FAILURE(run_example(scratch, "11059", "out"));
  const AermodTotals t = run_aermod(scratch.path("out"), "AERMET.SFC", "AERMET.PFL", kElevation);
  ASSERT_TRUE(t.ran) << t.messages;
  EXPECT_EQ(t.fatal_errors, 1) << t.messages;
  EXPECT_NE(t.messages.find("ME E395"), std::string::npos) << t.messages;
  EXPECT_NE(t.messages.find("Incompatible Version of AERMET:          11059"), std::string::npos)
      << t.messages;
  EXPECT_EQ(t.hours_processed, -1);
}

}  // namespace
}  // namespace korvadelin::aermet::testing
