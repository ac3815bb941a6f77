#include "aermet/observed_soundings.h"

#include <utility>

namespace korvadelin::aermet {
namespace {

// 500 hPa and 5000 m in the units of a level: a kept level at either bound is the top of what
// the converter's bounds let through.
constexpr std::int32_t kTopPressure = 5000;
constexpr std::int32_t kTopHeight = 5000;

// Why a record within the bounds is left out, from how its level was screened.
std::optional<LeftOut> screened_out(const LevelScreening& how) {
  using enum LevelItem;
  if (how[kPressure] != Screening::kKept) return LeftOut::kNoPressure;
  if (how[kHeight] != Screening::kKept) return LeftOut::kNoHeight;
  if (how[kTemperature] != Screening::kKept) return LeftOut::kNoTemperature;
  return std::nullopt;
}

bool at_top(const Level& level) {
  return level.pressure <= kTopPressure || level.height >= kTopHeight;
}

}  // namespace

bool ObservedSoundings::belongs(const UpperAirRecord& record) const {
  return !open_.levels.empty() && record.station == open_.station && record.when == open_.when;
}

void ObservedSoundings::close() {
  std::swap(open_, closed_);
  open_.levels.clear();  // keeps the room
  open_.reached_top = false;
}

ObservedRecord ObservedSoundings::accept(const UpperAirRecord& record) {
  ObservedRecord result;
  if (!within_sounding_bounds(record)) {
    // A NaN, zero or negative pressure is a missing one; any other is the upper part of the
    // ascent, which marks the sounding it belongs to as complete.
    const bool pressure = record.pressure > 0.0f;
    result.left_out = pressure ? LeftOut::kAboveBounds : LeftOut::kNoPressure;
    if (pressure && belongs(record)) open_.reached_top = true;
    return result;
  }
  LevelScreening how;
  const Level level = screen_level(record, how, kObservedTemperatures);
  result.left_out = screened_out(how);
  if (result.left_out) return result;
  result.missing_dew_point = how[LevelItem::kDewPoint] != Screening::kKept;
  if (!open_.levels.empty() && !belongs(record)) {
    close();
    result.closed = true;
  }
  if (open_.levels.empty()) {
    open_.when = record.when;
    open_.station = record.station;
  }
  open_.levels.push_back(level);
  open_.reached_top = open_.reached_top || at_top(level);
  return result;
}

bool ObservedSoundings::finish() {
  if (open_.levels.empty()) return false;
  close();
  return true;
}

ObservedSounding ObservedSoundings::closed() const {
  return {closed_.levels, closed_.when, closed_.station, closed_.reached_top};
}

bool extendable(std::span<const Level> levels) {
  if (levels.empty()) return false;
  const std::int64_t top = levels.back().height;
  return top - levels.front().height >= kExtendableTop;
}

}  // namespace korvadelin::aermet
