// The morning sounding's window: sunrise at the station, and the window that holds the morning
// sounding on every day of a period.
#include "aermet/sounding_window.h"

#include <gtest/gtest.h>

namespace korvadelin::aermet {
namespace {

// Sunrise in local standard time against published almanac times, to within a few minutes.
TEST(SoundingWindow, SunriseAtTheStation) {
  const struct {
    const char* where;
    DateHour date;
    double latitude, longitude;
    int utc_offset;
    double expected;  // hours, local standard time
  } cases[] = {
      {"Taipei, June solstice", {2019, 6, 21}, 25.03, 121.56, 8, 5.0 + 4.0 / 60},
      {"Taipei, December solstice", {2019, 12, 21}, 25.03, 121.56, 8, 6.0 + 33.0 / 60},
      {"Sydney, December", {2019, 12, 21}, -33.87, 151.21, 10, 4.0 + 41.0 / 60},
      {"Denver, June (standard time)", {2019, 6, 21}, 39.74, -104.99, -7, 4.0 + 32.0 / 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::optional<double> sunrise =
        sunrise_hour(c.date, c.latitude, c.longitude, c.utc_offset);
    ASSERT_TRUE(sunrise);
    EXPECT_NEAR(*sunrise, c.expected, 5.0 / 60);
  }
  EXPECT_FALSE(sunrise_hour({2019, 6, 21}, 78.2, 15.6, 1));  // polar day
  EXPECT_FALSE(sunrise_hour({2019, 2, 30}, 25.0, 121.0, 8));
}

// Soundings at 00 and 12 UTC over a whole year: the one nearer sunrise is chosen, and its window
// holds sunrise itself and the sounding on every day.
TEST(SoundingWindow, HoldsTheMorningSoundingAllYear) {
  std::array<std::int64_t, 24> twice_daily{};
  twice_daily[0] = twice_daily[12] = 365;
  const struct {
    const char* where;
    double latitude, longitude;
    int utc_offset;
    int utc_hour;
  } cases[] = {
      {"Taiwan", 23.5, 120.25, 8, 0},        // 08 local; sunrise 05:05 to 06:40
      {"Sydney", -33.95, 151.18, 10, 0},     // 10 local
      {"Denver", 39.77, -104.87, -7, 12},    // 05 local
      {"Santiago", -33.45, -70.67, -4, 12},  // 08 local
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::optional<SoundingWindow> w = choose_sounding_window(
        twice_daily, {2019, 1, 1}, {2019, 12, 31}, c.latitude, c.longitude, c.utc_offset);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->utc_hour, c.utc_hour);
    EXPECT_TRUE(w->fits);
    EXPECT_LE(w->begin, 0);
    EXPECT_GE(w->end, 0);
    EXPECT_GE(w->begin, kWindowLowest);
    EXPECT_LE(w->end, kWindowHighest);
    for (int day = 1; day <= 28; ++day) {
      for (int month = 1; month <= 12; ++month) {
        const double sunrise =
            *sunrise_hour({2019, month, day}, c.latitude, c.longitude, c.utc_offset);
        // AERMET counts from the whole hour of sunrise.
        const int from_sunrise = w->local_hour - static_cast<int>(sunrise);
        EXPECT_GE(from_sunrise, w->begin) << month << "/" << day;
        EXPECT_LE(from_sunrise, w->end) << month << "/" << day;
      }
    }
  }
  EXPECT_FALSE(choose_sounding_window({}, {2019, 1, 1}, {2019, 12, 31}, 23.5, 120.25, 8));
}

}  // namespace
}  // namespace korvadelin::aermet
