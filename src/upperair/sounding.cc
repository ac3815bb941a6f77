#include "upperair/sounding.h"

#include <limits>
#include <optional>

#include "records/scaled_integer.h"

namespace korvadelin {
namespace {

constexpr float kPressureBound = 500.0f;
constexpr std::int32_t kHeightBound = 5000;
constexpr float kTenths = 10.0f;
// Room for a usual lower ascent; more levels grow the store.
constexpr std::size_t kInitialLevelRoom = 64;

// The scaled integer in tenths when it lies within [low, high], otherwise `code`.
std::int32_t tenths_or_code(float value, std::int32_t low, std::int32_t high, std::int32_t code) {
  const std::optional<std::int32_t> scaled = scaled_integer(value, kTenths);
  if (!scaled || *scaled < low || *scaled > high) return code;
  return *scaled;
}

std::int32_t within_or_code(std::int32_t value, std::int32_t low, std::int32_t high,
                            std::int32_t code) {
  return value < low || value > high ? code : value;
}

}  // namespace

bool passes_sounding_test(const UpperAirRecord& record, bool sounding_open) {
  if (sounding_open) return record.pressure >= kPressureBound && record.height <= kHeightBound;
  return !(record.pressure < kPressureBound || record.height > kHeightBound);
}

Level screen_level(const UpperAirRecord& record) {
  Level level;
  // An accepted pressure is at least 500.0 (or NaN), so only the upper bound is tested.
  level.pressure = tenths_or_code(record.pressure, std::numeric_limits<std::int32_t>::min(), 10998,
                                  kInvalidLevelValue);
  level.height = within_or_code(record.height, 1, kHeightBound, kInvalidLevelValue);
  level.temperature = tenths_or_code(record.temperature, -349, 349, kInvalidLevelValue);
  level.dew_point = tenths_or_code(record.dew_point, -349, 349, kInvalidLevelValue);
  level.direction = within_or_code(record.direction, 0, 360, kInvalidDirection);
  level.speed = tenths_or_code(record.speed, 1, 499, kInvalidSpeed);
  // Calm or unknown wind has no direction, whatever was read.
  if (level.speed == kInvalidSpeed) level.direction = kInvalidDirection;
  return level;
}

SoundingAssembler::SoundingAssembler() { levels_.reserve(kInitialLevelRoom); }

SoundingAssembler::Outcome SoundingAssembler::accept(const UpperAirRecord& record) {
  if (closed_) {
    levels_.clear();  // keeps the room
    closed_ = false;
  }
  const bool open = !levels_.empty();
  if (!passes_sounding_test(record, open)) {
    if (!open) return Outcome::kIgnored;
    closed_ = true;
    return Outcome::kCloses;
  }
  // The date is taken before screening, so a dropped last level still dates the block.
  date_ = {record.year, record.month, record.day, record.hour};
  const Level level = screen_level(record);
  if (level.dew_point == kInvalidLevelValue) return Outcome::kDropped;
  levels_.push_back(level);
  return Outcome::kStored;
}

}  // namespace korvadelin
