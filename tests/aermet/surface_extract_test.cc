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

AermetSurfaceLines lines_of(const SurfaceRecord& r, WindCarryOver& carry) {
  const SurfaceLine1 line1 = compute_line1(r);
  return aermet_surface_lines(r, line1, compute_line2(r, carry));
}

// The EXTRACT file dates an hour by the calendar's hour-00 rule (its cases are the calendar's).
TEST(ExtractTime, DatesHourZeroAsHour24OfTheDayBefore) {
  EXPECT_EQ(extract_time(record_at(2015, 1, 1, 0)), (DateHour{2014, 12, 31, 24}));
  EXPECT_EQ(extract_time(record_at(2015, 3, 2, 24)), (DateHour{2015, 3, 2, 24}));
  EXPECT_EQ(extract_time(record_at(2015, 2, 30, 0)), (DateHour{2015, 2, 30, 0}));
}

// The example's first hour, then the same hour with every mapped value invalid: each is missing
// to AERMET, also where the converter's code (0 for precipitation and sky cover) is a valid value.
TEST(ExtractHour, MapsTheConvertersItemsAndCodes) {
  SurfaceRecord r = record_at(2015, 3, 2, 1);
  r.values[0] = 1009.5f;  // value 1, station pressure
  r.values[1] = 1013.2f;  // value 2, sea-level pressure
  r.values[2] = 17.8f;    // value 3, temperature
  r.values[4] = 15.3f;    // value 5, dew point
  r.values[5] = 86.0f;    // value 6, humidity
  r.values[7] = 1.6f;     // value 8, speed
  r.values[8] = 4.0f;     // value 9, direction: 0 tens of degrees, a wind from the north
  r.values[13] = 1.25f;   // value 14, precipitation
  r.values[28] = 4.3f;    // value 29, sky cover
  WindCarryOver carry;
  const AermetSurfaceLines lines = lines_of(r, carry);
  const ExtractHour cm =
      extract_hour(r, lines.line1, lines.line2, PrecipitationUnit::kCentimetre, false);
  std::string text;
  append_extract_line(cm, text);
  EXPECT_EQ(text,
            "20150302   01     N    12.50   1013.2   1009.5    499.0   9999.0     99.0     17.8"
            "     15.3     86.0    360.0      1.6\n");
  const ExtractHour mm =
      extract_hour(r, lines.line1, lines.line2, PrecipitationUnit::kMillimetre, true);
  EXPECT_FLOAT_EQ(mm.precipitation, 1.25f);
  EXPECT_TRUE(mm.asos);

  SurfaceRecord bad = r;
  for (const int value : {1, 2, 3, 5, 6, 8, 9, 14, 29})
    bad.values[static_cast<std::size_t>(value - 1)] = -999.0f;
  WindCarryOver none;
  const AermetSurfaceLines bad_lines = lines_of(bad, none);
  text.clear();
  append_extract_line(
      extract_hour(bad, bad_lines.line1, bad_lines.line2, PrecipitationUnit::kCentimetre, false),
      text);
  EXPECT_EQ(text,
            "20150302   01     N    -9.00  99999.0  99999.0   9999.0   9999.0     99.0    999.0"
            "    999.0    999.0    999.0    999.0\n");
  // With a wind before it, the converter's carried wind is what AERMET gets.
  const AermetSurfaceLines carried = lines_of(bad, carry);
  const ExtractHour c =
      extract_hour(bad, carried.line1, carried.line2, PrecipitationUnit::kCentimetre, false);
  EXPECT_FLOAT_EQ(c.speed, 1.6f);
  EXPECT_FLOAT_EQ(c.direction, 360.0f);
}

// What AERMET gets where it reads the converter's items otherwise than the converter means them:
// calms, winds from 0 to 9.9 degrees, and station pressures of high stations. The hour before
// each case had a wind of 2.5 m/s from 230 degrees, which the converter carries.
TEST(AermetSurfaceLines, CalmsNorthWindsAndHighStationPressures) {
  struct Case {
    const char* what;
    float speed, direction, pressure;
    std::int32_t direction_item, speed_item, pressure_item;
    bool calm, north, carried;
  };
  const Case cases[] = {
      {"calm: 0.0 m/s", 0.0f, 0.0f, 1009.5f, 0, 0, 10095, true, false, false},
      {"calm with a direction", 0.0f, 120.0f, 1009.5f, 0, 0, 10095, true, false, false},
      {"north: 4 degrees", 1.6f, 4.0f, 1009.5f, 36, 16, 10095, false, true, false},
      {"north: 9.9 degrees", 3.0f, 9.9f, 1009.5f, 36, 30, 10095, false, true, false},
      {"10 degrees is 1", 3.0f, 10.0f, 1009.5f, 1, 30, 10095, false, false, false},
      {"missing speed: carried", -999.0f, 50.0f, 1009.5f, 5, 25, 10095, false, false, false},
      {"2,500 m station", 1.6f, 180.0f, 753.2f, 18, 16, 7532, false, false, true},
      {"lower than any station", 1.6f, 180.0f, 399.9f, 18, 16, 99999, false, false, false},
      {"pressure missing", 1.6f, 180.0f, -999.0f, 18, 16, 99999, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceRecord before = record_at(2015, 3, 2, 1);
    before.values[7] = 2.5f;
    before.values[8] = 230.0f;
    WindCarryOver carry;
    compute_line2(before, carry);
    SurfaceRecord r = record_at(2015, 3, 2, 2);
    r.values[0] = c.pressure;
    r.values[7] = c.speed;
    r.values[8] = c.direction;
    const AermetSurfaceLines lines = lines_of(r, carry);
    EXPECT_EQ(lines.line2.items[10], c.direction_item);
    EXPECT_EQ(lines.line2.items[11], c.speed_item);
    EXPECT_EQ(lines.line1.items[6], c.pressure_item);
    EXPECT_EQ(lines.calm, c.calm);
    EXPECT_EQ(lines.north, c.north);
    EXPECT_EQ(lines.pressure_carried, c.carried);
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
