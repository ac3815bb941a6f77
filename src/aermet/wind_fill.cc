#include "aermet/wind_fill.h"

#include <cmath>

#include "aermet/surface_extract.h"
#include "run/calendar.h"

namespace korvadelin::aermet {
namespace {

constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;
constexpr float kFullCircle = 360.0f;
constexpr float kHalfCircle = 180.0f;
constexpr std::int32_t kNorthItem = 36;

// The hour number of the hour as AERMET files it, when its date is valid.
std::optional<std::int64_t> filed_hour(const SurfaceRecord& record) {
  const DateHour when = extract_time(record);
  if (!is_valid(when)) return std::nullopt;
  return hour_number(when);
}

// An observed wind that a fill may lean on: not missing and not a calm.
bool observed_wind(const AermetSurfaceLines& lines) {
  return lines.speed_observed && lines.direction_observed && !lines.calm;
}

// The direction halfway from `from` to `to` along the shorter arc, in (0, 360].
float halfway_direction(float from, float to) {
  float turn = to - from;
  if (turn > kHalfCircle) turn -= kFullCircle;
  if (turn < -kHalfCircle) turn += kFullCircle;
  float middle = from + turn / 2.0f;
  if (middle <= 0.0f) middle += kFullCircle;
  if (middle > kFullCircle) middle -= kFullCircle;
  return middle;
}

}  // namespace

void WindFill::fill_pending(const AermetSurfaceLines* next_lines, const SurfaceRecord& next) {
  FilledHour& hour = *pending_;
  AermetSurfaceLines& lines = hour.lines;
  if (!enabled_ || lines.calm || (lines.speed_observed && lines.direction_observed)) return;
  if (!before_ || next_lines == nullptr || !observed_wind(before_->lines) ||
      !observed_wind(*next_lines)) {
    return;
  }
  const std::optional<std::int64_t> at = filed_hour(hour.record);
  const std::optional<std::int64_t> previous = filed_hour(before_->record);
  const std::optional<std::int64_t> following = filed_hour(next);
  if (!at || !previous || !following || *previous != *at - 1 || *following != *at + 1) return;
  const AermetSurfaceLines& b = before_->lines;
  const AermetSurfaceLines& n = *next_lines;
  if (!lines.speed_observed) {
    const std::int32_t sum = b.line2.items[kSpeedItem - 1] + n.line2.items[kSpeedItem - 1];
    lines.line2.items[kSpeedItem - 1] = (sum + 1) / 2;  // tenths, halves rounded up
    hour.speed_filled = true;
  }
  if (!lines.direction_observed) {
    lines.direction_degrees = halfway_direction(b.direction_degrees, n.direction_degrees);
    std::int32_t tens = static_cast<std::int32_t>(std::lround(lines.direction_degrees / 10.0f));
    lines.line2.items[kDirectionItem - 1] = tens == 0 ? kNorthItem : tens;
    hour.direction_filled = true;
  }
}

}  // namespace korvadelin::aermet
