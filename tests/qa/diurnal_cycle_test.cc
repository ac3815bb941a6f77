// The daily temperature cycle: silent for hours in local standard time, for too few days and for a
// weak cycle; a UTC-labelled year at UTC+8 and at UTC-5 named with the hours to add.
#include "qa/diurnal_cycle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "phase_feed.h"
#include "qa/surface_check.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

// `days` days of hours 01 to 24 whose temperature peaks at local hour 14 with a half-range of
// `swing` °C, labelled in a clock `labels_ahead` hours ahead of local time (-8 for UTC at UTC+8).
SurfaceStats year_of(int days, double swing, int labels_ahead) {
  SurfaceCheck check("sf.txt", nullptr);
  testing::SurfaceFeed feed(check);
  const std::int64_t first = hour_number({2015, 1, 1, 1});
  for (int k = 0; k < days * 24; ++k) {
    const DateHour when = as_hour_24(date_hour_of(first + k));
    const int local = when.hour - labels_ahead;
    const double t = 20.0 + swing * std::sin(2.0 * std::numbers::pi * (local - 8) / 24.0) +
                     0.3 * std::sin(k * 1.7);  // a little weather
    SurfaceRecord record = testing::valid_hour(when);
    record.values[2] = static_cast<float>(std::round(t * 10.0) / 10.0);
    feed.add(record);
  }
  return check.stats();
}

TEST(DiurnalCycle, NamesHoursThatAreNotLocalTime) {
  struct Case {
    const char* what;
    int days;
    double swing;
    int labels_ahead;
    bool named;
    int peak, hours;
  };
  const Case cases[] = {
      {"local standard time", 365, 5.0, 0, false, 0, 0},
      {"UTC at UTC+8", 365, 5.0, -8, true, 6, 8},
      {"UTC at UTC-5", 60, 5.0, 5, true, 19, -5},
      {"UTC at UTC+2, still afternoon", 365, 5.0, -2, false, 0, 0},
      {"UTC at UTC+8, six days", 6, 5.0, -8, false, 0, 0},
      {"UTC at UTC+8, seven days", 7, 5.0, -8, true, 6, 8},
      {"UTC at UTC+8, no clear cycle", 365, 0.8, -8, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfaceStats stats = year_of(c.days, c.swing, c.labels_ahead);
    const std::optional<ClockShift> shift = stats.diurnal.shift(days_with_temperature(stats));
    ASSERT_EQ(shift.has_value(), c.named);
    if (!shift) continue;
    EXPECT_EQ(shift->peak_hour, c.peak);
    EXPECT_EQ(shift->hours, c.hours);
    EXPECT_NEAR(static_cast<double>(shift->range), 100.0, 8.0);
  }
}

TEST(DiurnalCycle, CountsHour24AsMidnightAndIgnoresOtherHours) {
  DiurnalCycle cycle;
  for (int day = 0; day < 7; ++day) {
    for (int h = 1; h <= 24; ++h) cycle.add(h, h == 24 ? 300 : 100);  // warmest at midnight
    cycle.add(25, 900);                                               // not an hour: left out
    cycle.add(-1, 900);
  }
  const std::optional<ClockShift> shift = cycle.shift(7);
  ASSERT_TRUE(shift);
  EXPECT_EQ(shift->peak_hour, 0);
  EXPECT_EQ(shift->hours, -10);  // 14 - 24, the nearer way round
  EXPECT_EQ(shift->range, 200);
}

}  // namespace
}  // namespace korvadelin::qa
