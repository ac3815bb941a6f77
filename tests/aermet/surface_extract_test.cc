// The EXTRACT file of AERMET 24142: hours 1 to 24, the converter's items in AERMET's units, and
// the converter's codes as AERMET's missing codes; and the items every release gets otherwise
// than the converter's file holds them.
#include "aermet/surface_extract.h"

#include <gtest/gtest.h>

#include "aermet/surface_items.h"

namespace korvadelin::aermet {
namespace {

SurfaceRecord record_at(std::int32_t year, std::int32_t month, std::int32_t day,
                        std::int32_t hour) {
  SurfaceRecord r;
  r.when = {year, month, day, hour};
  return r;
}

AermetSurfaceLines lines_of(const SurfaceRecord& r, WindCarryOver& carry,
                            PrecipitationUnit unit = PrecipitationUnit::kCentimetre,
                            DirectionSpread spread = DirectionSpread::kMinus4ToPlus5) {
  const SurfaceLine1 line1 = compute_line1(r);
  return aermet_surface_lines(r, line1, compute_line2(r, carry), unit, spread);
}

// The EXTRACT file dates an hour by the calendar's hour-00 rule (its cases are the calendar's).
TEST(ExtractTime, DatesHourZeroAsHour24OfTheDayBefore) {
  EXPECT_EQ(extract_time(record_at(2015, 1, 1, 0)), (DateHour{2014, 12, 31, 24}));
  EXPECT_EQ(extract_time(record_at(2015, 3, 2, 24)), (DateHour{2015, 3, 2, 24}));
  EXPECT_EQ(extract_time(record_at(2015, 2, 30, 0)), (DateHour{2015, 2, 30, 0}));
}

// The example's first hour, then the same hour with every mapped value invalid: each is missing
// to AERMET, also where the converter's code (0 for precipitation and sky cover) is a valid value
// and where the converter carries the wind of the hour before.
TEST(ExtractHour, MapsTheConvertersItemsAndCodes) {
  SurfaceRecord r = record_at(2015, 3, 2, 1);
  r.values[0] = 1009.5f;  // value 1, station pressure
  r.values[1] = 1013.2f;  // value 2, sea-level pressure
  r.values[2] = 17.8f;    // value 3, temperature
  r.values[4] = 15.3f;    // value 5, dew point
  r.values[5] = 86.0f;    // value 6, humidity
  r.values[7] = 1.6f;     // value 8, speed
  r.values[8] = 196.8f;   // value 9, direction: in degrees, not the converter's tens
  r.values[13] = 1.25f;   // value 14, precipitation
  r.values[28] = 4.3f;    // value 29, sky cover
  WindCarryOver carry;
  const AermetSurfaceLines lines = lines_of(r, carry);
  std::string text;
  append_extract_line(extract_hour(r, lines, false), text);
  EXPECT_EQ(text,
            "20150302   01     N    12.50   1013.2   1009.5    499.0   9999.0     99.0     17.8"
            "     15.3     86.0    196.8      1.6\n");
  WindCarryOver carry_mm;
  const ExtractHour mm =
      extract_hour(r, lines_of(r, carry_mm, PrecipitationUnit::kMillimetre), true);
  EXPECT_FLOAT_EQ(mm.precipitation, 1.25f);
  EXPECT_TRUE(mm.asos);

  SurfaceRecord bad = r;
  for (const int value : {1, 2, 3, 5, 6, 8, 9, 14, 29})
    bad.values[static_cast<std::size_t>(value - 1)] = -999.0f;
  WindCarryOver first_hour;
  for (WindCarryOver* before : {&first_hour, &carry}) {
    SCOPED_TRACE(before == &carry ? "after a wind" : "first hour");
    text.clear();
    append_extract_line(extract_hour(bad, lines_of(bad, *before), false), text);
    EXPECT_EQ(text,
              "20150302   01     N    -9.00  99999.0  99999.0   9999.0   9999.0     99.0    999.0"
              "    999.0    999.0    999.0    999.0\n");
  }
}

// What AERMET gets in the wind items: calms, directions as observed in tens of degrees (from the
// north 36), and missing where the converter carries the wind of the hour before (2.5 m/s from
// 230 degrees) or takes a direction outside 0 to 360 as one. 16216 spreads an item t over
// 10t - 4 to 10t + 5 degrees, so the item is the ten whose spread holds the direction; 11059 takes
// 10t as it is, so the item is the nearest ten, halves to the even ten.
TEST(AermetSurfaceLines, WindAsObserved) {
  struct Case {
    const char* what;
    float speed, direction;
    std::int32_t spread_item, nearest_item, speed_item;
    float degrees;
    bool calm, north;
  };
  const Case cases[] = {
      {"calm: 0.0 m/s", 0.0f, 0.0f, 0, 0, 0, 0.0f, true, false},
      {"calm with a direction", 0.0f, 120.0f, 0, 0, 0, 0.0f, true, false},
      {"0 degrees: from the north", 1.6f, 0.0f, 36, 36, 16, 360.0f, false, true},
      {"4 degrees: north", 1.6f, 4.0f, 36, 36, 16, 4.0f, false, true},
      {"5 degrees", 3.0f, 5.0f, 36, 36, 30, 5.0f, false, true},
      {"6 degrees", 3.0f, 6.0f, 1, 1, 30, 6.0f, false, false},
      {"9.9 degrees, not truncated to 0", 3.0f, 9.9f, 1, 1, 30, 9.9f, false, false},
      {"15 degrees: halves to the even ten", 3.0f, 15.0f, 1, 2, 30, 15.0f, false, false},
      {"25 degrees", 3.0f, 25.0f, 2, 2, 30, 25.0f, false, false},
      {"196.8 degrees", 3.0f, 196.8f, 20, 20, 30, 196.8f, false, false},
      {"355 degrees", 3.0f, 355.0f, 35, 36, 30, 355.0f, false, false},
      {"356 degrees", 3.0f, 356.0f, 36, 36, 30, 356.0f, false, false},
      {"360 degrees", 3.0f, 360.0f, 36, 36, 30, 360.0f, false, false},
      {"direction 361: missing", 3.0f, 361.0f, 999, 999, 30, 0.0f, false, false},
      {"direction 999: missing", 3.0f, 999.0f, 999, 999, 30, 0.0f, false, false},
      {"direction -1.0: missing, not north", 3.0f, -1.0f, 999, 999, 30, 0.0f, false, false},
      {"direction -9.9: missing", 3.0f, -9.9f, 999, 999, 30, 0.0f, false, false},
      {"speed missing: not carried", -999.0f, 50.0f, 5, 5, 999, 50.0f, false, false},
      {"speed 99.9: missing", 99.9f, 50.0f, 5, 5, 999, 50.0f, false, false},
      {"speed -99.9: missing", -99.9f, 50.0f, 5, 5, 999, 50.0f, false, false},
      {"both missing", -999.0f, -999.0f, 999, 999, 999, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    for (const DirectionSpread spread : {DirectionSpread::kMinus4ToPlus5, DirectionSpread::kNone}) {
      const bool spread_by_metprep = spread == DirectionSpread::kMinus4ToPlus5;
      SCOPED_TRACE(std::string(c.what) + (spread_by_metprep ? ", 16216" : ", 11059"));
      SurfaceRecord before = record_at(2015, 3, 2, 1);
      before.values[7] = 2.5f;
      before.values[8] = 230.0f;
      WindCarryOver carry;
      compute_line2(before, carry);
      SurfaceRecord r = record_at(2015, 3, 2, 2);
      r.values[7] = c.speed;
      r.values[8] = c.direction;
      const AermetSurfaceLines lines = lines_of(r, carry, PrecipitationUnit::kCentimetre, spread);
      const std::int32_t direction_item = spread_by_metprep ? c.spread_item : c.nearest_item;
      EXPECT_EQ(lines.line2.items[10], direction_item);
      EXPECT_EQ(lines.line2.items[11], c.speed_item);
      if (direction_item != kMissingWind) {
        EXPECT_FLOAT_EQ(lines.direction_degrees, c.degrees);
      }
      EXPECT_EQ(lines.direction_observed, direction_item != kMissingWind);
      EXPECT_EQ(lines.speed_observed, c.speed_item != kMissingWind);
      EXPECT_EQ(lines.calm, c.calm);
      EXPECT_EQ(lines.north, c.north);
    }
  }
  // 24142 gets the degrees: only a direction it would write as 0.0 is turned to 360.
  for (const auto& [degrees, north] : {std::pair{0.0f, true}, {0.04f, true}, {4.0f, false}}) {
    SurfaceRecord r = record_at(2015, 3, 2, 2);
    r.values[7] = 3.0f;
    r.values[8] = degrees;
    WindCarryOver carry;
    const AermetSurfaceLines lines =
        lines_of(r, carry, PrecipitationUnit::kCentimetre, DirectionSpread::kDegrees);
    EXPECT_EQ(lines.north, north) << degrees;
    EXPECT_FLOAT_EQ(lines.direction_degrees, north ? 360.0f : degrees);
  }
}

// Precipitation in hundredths of a millimetre whatever its size, sky cover and station pressure:
// an invalid value is AERMET's missing code, a high station's pressure is kept.
TEST(AermetSurfaceLines, LineOneItemsAsObserved) {
  struct Case {
    const char* what;
    float precipitation, sky, pressure;
    PrecipitationUnit unit;
    std::int32_t precipitation_item, sky_item, pressure_item;
    bool pressure_kept;
  };
  constexpr auto kCm = PrecipitationUnit::kCentimetre;
  constexpr auto kMm = PrecipitationUnit::kMillimetre;
  const Case cases[] = {
      {"no rain", 0.0f, 0.0f, 1009.5f, kCm, 0, 0, 10095, false},
      {"4 cm", 4.0f, 7.0f, 1009.5f, kCm, 4000, 7, 10095, false},
      {"25.4 mm, which the converter writes as 0", 25.4f, 7.0f, 1009.5f, kMm, 2540, 7, 10095,
       false},
      {"60 mm", 60.0f, 7.0f, 1009.5f, kMm, 6000, 7, 10095, false},
      {"30 cm", 30.0f, 7.0f, 1009.5f, kCm, 30000, 7, 10095, false},
      {"rain and sky missing", -999.0f, -999.0f, 1009.5f, kCm, -9, 9999, 10095, false},
      {"sky cover 11", 0.0f, 11.0f, 1009.5f, kCm, 0, 9999, 10095, false},
      {"2,500 m station", 0.0f, 3.0f, 753.2f, kCm, 0, 3, 7532, true},
      {"lower than any station", 0.0f, 3.0f, 399.9f, kCm, 0, 3, 99999, false},
      {"pressure missing", 0.0f, 3.0f, -999.0f, kCm, 0, 3, 99999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceRecord r = record_at(2015, 3, 2, 2);
    r.values[0] = c.pressure;
    r.values[13] = c.precipitation;
    r.values[28] = c.sky;
    r.values[7] = 2.0f;
    r.values[8] = 90.0f;
    WindCarryOver carry;
    const AermetSurfaceLines lines = lines_of(r, carry, c.unit);
    EXPECT_EQ(lines.line1.items[4], c.precipitation_item);
    EXPECT_EQ(lines.line1.items[8], c.sky_item);
    EXPECT_EQ(lines.line1.items[6], c.pressure_item);
    EXPECT_EQ(lines.pressure_carried, c.pressure_kept);
  }
}

TEST(ExtractHeader, HasTheLinesAermetReadsByPosition) {
  const AermetLocation where{"46750", -34.82, -58.53, 0, 20.0};
  EXPECT_EQ(extract_header(where, {2015, 3, 1}, {2016, 2, 29}),
            "AERMET 24142\n"
            "LOCATION 46750  34.820S  58.530W  0 20.000\n"
            "FILE TYPE: EXTRACT\n"
            "DATES 2015 03 01 2016 02 29\n"
            "DATE       HR  ASOS    PRCP     SLVP     PRES     TSKC     PWTH     ASKY     TMPD"
            "     DPTP     RHUM     WDIR     WSPD\n");
}

}  // namespace
}  // namespace korvadelin::aermet
