// The rules of what AERMET and AERMOD do with our files, shared by both companions.
#include "aermet/aermet_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "aermet/aermet_release.h"

namespace korvadelin::aermet {
namespace {

TEST(AermetRelease, FirstSoundingPressureNamesAndFiles) {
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

// The floor is taken on the converter's scaled tenths; the float just below 400 hPa scales to
// 3999.9998, which truncates below it, so the floor is 400 hPa exactly, as a product in double
// precision would put it.
TEST(AermetRules, HighStationPressure) {
  const struct {
    float hectopascals;
    std::optional<std::int32_t> tenths;
  } cases[] = {
      {400.0f, 4000}, {399.99f, std::nullopt}, {std::nextafter(400.0f, 0.0f), std::nullopt},
      {745.3f, 7453}, {-999.0f, std::nullopt}, {std::nanf(""), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hectopascals);
    EXPECT_EQ(high_station_pressure(c.hectopascals), c.tenths);
  }
}

TEST(AermetRules, CompletenessBoundAndRoundDown) {
  EXPECT_TRUE(meets_completeness(90, 100));
  EXPECT_FALSE(meets_completeness(8999, 10000));
  EXPECT_EQ(share_in_tenths(8999, 10000), 899);  // never shown as 90.0
  EXPECT_EQ(share_in_tenths(2, 3), 666);
  EXPECT_EQ(share_in_tenths(7, 7), 1000);
}

// AERMOD's missing-hour rule on the values of one .SFC hour: a valid stable hour, then one bound
// broken at a time.
TEST(AermetRules, MissingForAermod) {
  const SfcHourValues valid{.speed = 3.1,
                            .direction = 250.0,
                            .temperature = 290.2,
                            .obukhov = 85.0,
                            .convective_height = -999.0,
                            .mechanical_height = 420.0,
                            .friction_velocity = 0.3,
                            .convective_velocity = -9.0};
  EXPECT_FALSE(missing_for_aermod(valid));
  const struct {
    double SfcHourValues::*field;
    double value;
  } broken[] = {
      {&SfcHourValues::speed, 999.0},
      {&SfcHourValues::direction, 999.0},
      {&SfcHourValues::temperature, 999.0},
      {&SfcHourValues::obukhov, -99999.0},
      {&SfcHourValues::mechanical_height, -999.0},
      {&SfcHourValues::friction_velocity, -9.0},
  };
  for (const auto& c : broken) {
    SfcHourValues hour = valid;
    hour.*c.field = c.value;
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(missing_for_aermod(hour));
  }
  // Each missing hour has one cause, the first that holds.
  const struct {
    double SfcHourValues::*field;
    double value;
    double cloud_cover;
    MissingCause cause;
  } causes[] = {
      {&SfcHourValues::direction, 999.0, 5.0, MissingCause::kWind},
      {&SfcHourValues::temperature, 999.0, 5.0, MissingCause::kTemperature},
      {&SfcHourValues::friction_velocity, -9.0, 99.0, MissingCause::kCloudCover},
      {&SfcHourValues::friction_velocity, -9.0, 5.0, MissingCause::kOther},
  };
  for (const auto& c : causes) {
    SfcHourValues hour = valid;
    hour.*c.field = c.value;
    hour.cloud_cover = c.cloud_cover;
    EXPECT_EQ(aermod_missing_cause(hour), c.cause) << c.value << ' ' << c.cloud_cover;
  }
  // A convective hour needs both its mixing height and its convective velocity scale.
  SfcHourValues convective = valid;
  convective.obukhov = -20.0;
  convective.convective_height = 800.0;
  convective.convective_velocity = 1.2;
  EXPECT_FALSE(missing_for_aermod(convective));
  SfcHourValues without_height = convective;
  without_height.convective_height = -999.0;
  EXPECT_EQ(aermod_missing_cause(without_height), MissingCause::kNoMorningSounding);
  SfcHourValues without_velocity = convective;
  without_velocity.convective_velocity = -9.0;
  EXPECT_EQ(aermod_missing_cause(without_velocity), MissingCause::kOther);
  // A Zic of 0 with w* missing: the morning sounding was too short to extend.
  SfcHourValues zero_height = without_velocity;
  zero_height.convective_height = 0.0;
  EXPECT_EQ(aermod_missing_cause(zero_height), MissingCause::kNoMorningSounding);
}

}  // namespace
}  // namespace korvadelin::aermet
