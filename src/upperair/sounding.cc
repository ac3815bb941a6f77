#include "upperair/sounding.h"

#include <limits>
#include <optional>

#include "records/scaled_integer.h"

namespace korvadelin {
namespace {

constexpr float kPressureBound = kSoundingPressureBound;
constexpr std::int32_t kHeightBound = kSoundingHeightBound;
constexpr float kTenths = 10.0f;
// Room for a usual lower ascent; more levels grow the store.
constexpr std::size_t kInitialLevelRoom = 64;

// Writes a screened value into its level item and notes why.
void put(std::int32_t& item, Screening& how, Screened screened) {
  item = screened.value;
  how = screened.how;
}

}  // namespace

bool passes_sounding_test(const UpperAirRecord& record, bool sounding_open) {
  if (sounding_open) return record.pressure >= kPressureBound && record.height <= kHeightBound;
  return !(record.pressure < kPressureBound || record.height > kHeightBound);
}

Level screen_level(const UpperAirRecord& record, LevelScreening& how,
                   const TemperatureRange& temperatures) {
  Level level;
  using enum LevelItem;
  // An accepted pressure is at least 500.0 (or NaN), so only the upper bound is tested.
  put(level.pressure, how[kPressure],
      screen_scaled(record.pressure, kTenths, std::numeric_limits<std::int32_t>::min(), 10998,
                    kInvalidLevelValue));
  put(level.height, how[kHeight],
      screen_integer(record.height, 1, kHeightBound, kInvalidLevelValue));
  put(level.temperature, how[kTemperature],
      screen_scaled(record.temperature, kTenths, temperatures.lowest, temperatures.highest,
                    kInvalidLevelValue));
  put(level.dew_point, how[kDewPoint],
      screen_scaled(record.dew_point, kTenths, temperatures.lowest, temperatures.highest,
                    kInvalidLevelValue));
  put(level.direction, how[kDirection],
      screen_integer(record.direction, 0, 360, kInvalidDirection));
  put(level.speed, how[kSpeed], screen_scaled(record.speed, kTenths, 1, 499, kInvalidSpeed));
  // Calm or unknown wind has no direction, whatever was read.
  if (level.speed == kInvalidSpeed) {
    level.direction = kInvalidDirection;
    if (how[kDirection] == Screening::kKept) how[kDirection] = Screening::kSpeedInvalid;
  }
  return level;
}

Level screen_level(const UpperAirRecord& record, LevelScreening& how) {
  return screen_level(record, how, kConverterTemperatures);
}

Level screen_level(const UpperAirRecord& record) {
  LevelScreening how;
  return screen_level(record, how);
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
  date_ = record.when;
  const Level level = screen_level(record, screening_);
  if (level.dew_point == kInvalidLevelValue) return Outcome::kDropped;
  levels_.push_back(level);
  return Outcome::kStored;
}

}  // namespace korvadelin
