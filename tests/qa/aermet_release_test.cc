// The rules in which the AERMET releases differ: the first sounding's surface pressure that stage 1
// takes, the release names, and which releases read the converter's own files.
#include "qa/aermet_release.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace korvadelin::qa {
namespace {

TEST(AermetReleaseTest, FirstSoundingPressure) {
  using R = AermetRelease;
  struct Case {
    R release;
    std::optional<std::int32_t> pressure;
    std::optional<std::string> refusal;
  } cases[] = {
      {R::k16216, 10088, std::nullopt},
      {R::k11059, 7000, std::nullopt},
      {R::k16216, 11000, std::nullopt},
      {R::k16216, 6999, "E33 Could not determine FSL version (suspect pressure) 6999"},
      {R::k11059, 11001, "E33 Could not determine FSL version (suspect pressure) 11001"},
      {R::k16216, 99999, "E33 Could not determine FSL version (missing pressure) 99999"},
      {R::k24142, 6999, std::nullopt},
      {R::k16216, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(release_name(c.release)) + " " +
                 (c.pressure ? std::to_string(*c.pressure) : "none"));
    EXPECT_EQ(first_sounding_refusal(c.release, c.pressure), c.refusal);
  }
  EXPECT_EQ(parse_release("16216"), R::k16216);
  EXPECT_EQ(parse_release("2414"), std::nullopt);
  EXPECT_FALSE(reads_converter_files(R::k24142));
  EXPECT_TRUE(reads_converter_files(R::k11059));
}

}  // namespace
}  // namespace korvadelin::qa
