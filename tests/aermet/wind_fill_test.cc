// The fill of isolated missing winds: which hours are filled, with what, and which stay missing.
#include "aermet/wind_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvadelin::aermet {
namespace {

// Feeds short runs of hourly winds through WindFill and checks which hours come back marked as
// filled. Each Wind row becomes a SurfaceRecord, is turned into AERMET lines and pushed, and a
// callback collects what the fill writes until finish ends the run. One test expects the middle
// hour of three to be interpolated; the other expects no hour to be filled.
constexpr float kMissing = -999.0f;

struct Wind {
  float speed;
  float direction;
  std::int32_t hour = 0;  // 0: the hour after the one before
};

// Runs `winds` (hours 1, 2, 3, ... of 2 March 2015, unless an hour is given) through the fill;
// returns what was written.
std::vector<FilledHour> filled(const std::vector<Wind>& winds, bool enabled = true) {
  WindFill fill(enabled);
  std::vector<FilledHour> out;
  const auto write = [&out](const FilledHour& hour) { out.push_back(hour); };
  std::int32_t hour = 0;
  for (const Wind& w : winds) {
    // A given hour also moves the count on: the rows of "an hour absent before" become hours 1, 3
    // and 4.
    hour = w.hour != 0 ? w.hour : hour + 1;
    SurfaceRecord r;
    r.when = {2015, 3, 2, hour};
    r.values[7] = w.speed;
    r.values[8] = w.direction;
    // Declared inside the loop, so no carry-over passes from one hour to the next here.
    WindCarryOver carry;
    const SurfaceLine1 line1 = compute_line1(r);
    fill.push(r, aermet_surface_lines(r, line1, compute_line2(r, carry), PrecipitationUnit{}),
              write);
  }
  // Interpolation needs the hour that follows, so an hour may still be held back when the loop
  // ends; the size checks count it too.
  fill.finish(write);
  return out;
}

TEST(WindFill, FillsAnIsolatedHourByInterpolation) {
  const struct {
    const char* what;
    std::vector<Wind> winds;
    bool speed_filled, direction_filled;
    // Speed in tenths and direction in tens of degrees, both rounded: 2.0 and 4.1 average to 3.05,
    // giving 31, and 133 degrees gives 13.
    std::int32_t speed_item, direction_item;
    float degrees;
  } cases[] = {
      {"both missing",
       {{2.0f, 100.0f}, {kMissing, kMissing}, {4.0f, 140.0f}},
       true,
       true,
       30,
       12,
       120.0f},
      {"speed only",
       {{2.0f, 100.0f}, {kMissing, 133.0f}, {4.1f, 140.0f}},
       true,
       false,
       31,
       13,
       133.0f},
      {"direction only, across north",
       {{2.0f, 350.0f}, {3.0f, kMissing}, {4.0f, 30.0f}},
       false,
       true,
       30,
       1,
       10.0f},
      {"direction halfway to north",
       {{2.0f, 340.0f}, {3.0f, -9.9f}, {4.0f, 20.0f}},
       false,
       true,
       30,
       36,
       360.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FilledHour> out = filled(c.winds);
    ASSERT_EQ(out.size(), 3u);
    const FilledHour& h = out[1];
    EXPECT_EQ(h.speed_filled, c.speed_filled);
    EXPECT_EQ(h.direction_filled, c.direction_filled);
    EXPECT_EQ(h.lines.line2.items[11], c.speed_item);
    EXPECT_EQ(h.lines.line2.items[10], c.direction_item);
    // Directions go the short way round: 350 and 30 meet at 10, where a plain mean gives 190.
    // Halfway between 340 and 20 is written as 360, not 0.
    EXPECT_FLOAT_EQ(h.lines.direction_degrees, c.degrees);
    // Still not observed: the fill is a substitution, never an observation.
    EXPECT_FALSE(h.lines.speed_observed && h.lines.direction_observed);
    EXPECT_FALSE(out[0].speed_filled || out[0].direction_filled);
    EXPECT_FALSE(out[2].speed_filled || out[2].direction_filled);
  }
}

// Both neighbours must be adjacent hours with a complete wind that is not calm. In "after a filled
// hour" the second hour has speeds on both sides, yet stays missing because the third lacks a
// direction.
TEST(WindFill, LeavesEverythingElseMissing) {
  const struct {
    const char* what;
    std::vector<Wind> winds;
    bool enabled = true;
  } cases[] = {
      {"two hours", {{2.0f, 100.0f}, {kMissing, kMissing}, {kMissing, kMissing}, {4.0f, 140.0f}}},
      {"first hour", {{kMissing, kMissing}, {2.0f, 100.0f}}},
      {"last hour", {{2.0f, 100.0f}, {kMissing, kMissing}}},
      {"after a calm", {{0.0f, 0.0f}, {kMissing, kMissing}, {4.0f, 140.0f}}},
      {"before a calm", {{2.0f, 100.0f}, {kMissing, kMissing}, {0.0f, 0.0f}}},
      {"an hour absent before", {{2.0f, 100.0f, 1}, {kMissing, kMissing, 3}, {4.0f, 140.0f}}},
      {"an hour absent after", {{2.0f, 100.0f}, {kMissing, kMissing}, {4.0f, 140.0f, 5}}},
      {"after a filled hour",
       {{2.0f, 100.0f}, {kMissing, kMissing}, {3.0f, kMissing}, {4.0f, 140.0f}}},
      {"--no-fill", {{2.0f, 100.0f}, {kMissing, kMissing}, {4.0f, 140.0f}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FilledHour> out = filled(c.winds, c.enabled);
    ASSERT_EQ(out.size(), c.winds.size());
    for (const FilledHour& h : out) {
      EXPECT_FALSE(h.speed_filled || h.direction_filled);
      // An hour with an observed speed keeps its own item, so the missing code is required just of
      // the others.
      if (!h.lines.speed_observed) {
        EXPECT_EQ(h.lines.line2.items[11], kMissingWind);
      }
    }
  }
}

}  // namespace
}  // namespace korvadelin::aermet
