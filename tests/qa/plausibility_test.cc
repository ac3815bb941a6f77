// Values written as valid that cannot be right: a temperature or dew point out of nature, a dew
// point above the temperature, station and sea-level pressures that disagree with each other or
// with the elevation.
#include "qa/plausibility.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace korvadelin::qa {
namespace {

TEST(PlausibilityTest, ValuesWrittenAsValidButImpossible) {
  SurfaceLine1 line1;
  SurfaceLine2 line2;
  line1.items[5] = 10132;  // sea level
  line1.items[6] = 10095;  // station
  line2.items[6] = 178;    // dry bulb
  line2.items[7] = 167;
  line2.items[8] = 153;
  const PlausibilityCheck check(31.6f);
  PlausibilityStats clean;
  check.add(clean, 1, {2015, 3, 2, 1}, line1, line2);
  for (const std::int64_t n : clean.counts) EXPECT_EQ(n, 0);

  PlausibilityStats s;
  line2.items[6] = 10132;  // 1013.2 °C: the pressure read as the temperature
  line2.items[8] = 999;    // a dew point replaced by its code is not compared
  line2.how[8] = Screening::kBelowRange;
  check.add(s, 1, {2015, 3, 2, 1}, line1, line2);
  line2.items[6] = 150;
  line2.items[8] = 170;  // 2.0 °C above the temperature
  line2.how[8] = Screening::kKept;
  line1.items[6] = 10400;
  check.add(s, 2, {2015, 3, 2, 2}, line1, line2);
  EXPECT_EQ(s.count(Implausible::kTemperature), 1);
  EXPECT_EQ(s.hours(Implausible::kTemperature).front().value, 10132);
  EXPECT_EQ(s.count(Implausible::kDewAboveTemperature), 1);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().record, 2);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().value, 170);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().other, 150);
  EXPECT_EQ(s.count(Implausible::kStationAboveSeaLevel), 1);
  EXPECT_EQ(s.count(Implausible::kPressureForElevation), 1);
  EXPECT_EQ(s.count(Implausible::kDewPoint), 0);
  // 1611 m: about 834 hPa under 1013.2 hPa at the sea.
  EXPECT_NEAR(station_pressure_at(10132, 1611.0), 8341, 2);
}

}  // namespace
}  // namespace korvadelin::qa
