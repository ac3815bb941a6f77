// Sounding assembly: the rules that group upper-air records into soundings and turn each accepted
// record into a screened level. File-free, so that any reader of upper-air records can share them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "records/record_reader.h"
#include "records/scaled_integer.h"
#include "run/calendar.h"

namespace korvadelin {

// The eleven values of one upper-air input record, as read.
struct UpperAirRecord {
  std::int32_t station = 0;
  DateHour when;
  float pressure = 0.0f;       // hectopascals
  std::int32_t height = 0;     // metres
  float temperature = 0.0f;    // degrees Celsius
  float dew_point = 0.0f;      // degrees Celsius
  std::int32_t direction = 0;  // degrees
  float speed = 0.0f;          // metres per second
};

// The destinations that a read of one upper-air input record fills, in column order.
inline std::array<InputItem, 11> input_items(UpperAirRecord& record) {
  return {record.station,   record.when.year, record.when.month, record.when.day,
          record.when.hour, record.pressure,  record.height,     record.temperature,
          record.dew_point, record.direction, record.speed};
}

// One level of a sounding in the units of the FSL block, invalid values replaced by their codes.
struct Level {
  std::int32_t pressure = 0;     // tenths of a hectopascal
  std::int32_t height = 0;       // metres
  std::int32_t temperature = 0;  // tenths of a degree Celsius
  std::int32_t dew_point = 0;    // tenths of a degree Celsius
  std::int32_t direction = 0;    // degrees
  std::int32_t speed = 0;        // tenths of a metre per second
  bool operator==(const Level&) const = default;
};

inline constexpr std::int32_t kInvalidLevelValue =
    99999;  // pressure, height, temperature, dew point
inline constexpr std::int32_t kInvalidDirection = 999;
inline constexpr std::int32_t kInvalidSpeed = 9990;

// The bounds of a sounding: pressure in hectopascals, height in metres.
inline constexpr float kSoundingPressureBound = 500.0f;
inline constexpr std::int32_t kSoundingHeightBound = 5000;

// Only the lower part of an ascent belongs to a sounding: pressure not below 500.0 hPa and height
// not above 5000 m. The two forms differ for a NaN pressure, which opens a sounding when none is
// open (it is not below 500.0) and closes an open one (it is not at least 500.0).
bool passes_sounding_test(const UpperAirRecord& record, bool sounding_open);

// The items of a level, in the order of the level line.
enum class LevelItem : std::size_t {
  kPressure,
  kHeight,
  kTemperature,
  kDewPoint,
  kDirection,
  kSpeed
};
inline constexpr std::size_t kLevelItemCount = 6;

// Why each item of a screened level holds what it holds.
struct LevelScreening {
  std::array<Screening, kLevelItemCount> items{};
  Screening& operator[](LevelItem item) { return items[static_cast<std::size_t>(item)]; }
  Screening operator[](LevelItem item) const { return items[static_cast<std::size_t>(item)]; }
};

// The range, in tenths of a degree Celsius, over which temperatures and dew points are kept.
struct TemperatureRange {
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
};
// The converter's own range: what its FSL blocks carry, -34.9 to +34.9.
inline constexpr TemperatureRange kConverterTemperatures{-349, 349};

// Scales the record's values into a level and screens them against their valid ranges; `how`
// says, item by item, whether the value was kept or why it was replaced by its code.
// `temperatures` bounds the temperature and the dew point.
Level screen_level(const UpperAirRecord& record, LevelScreening& how,
                   const TemperatureRange& temperatures);
Level screen_level(const UpperAirRecord& record, LevelScreening& how);
Level screen_level(const UpperAirRecord& record);

// Whether the record lies within the bounds of a sounding: pressure not below 500.0 hPa and
// height not above 5000 m (a NaN pressure does not).
inline bool within_sounding_bounds(const UpperAirRecord& record) {
  return passes_sounding_test(record, true);
}

// Groups records into soundings, one record at a time. Every accepted level is kept, however many.
class SoundingAssembler {
 public:
  enum class Outcome {
    kIgnored,  // no sounding open and the record does not open one
    kStored,   // the record's level joined the sounding
    kDropped,  // the record was accepted but its level left out for an invalid dew point
    kCloses,   // the record closed the sounding; levels() and date() describe it
  };

  SoundingAssembler();

  Outcome accept(const UpperAirRecord& record);

  // The levels of the open sounding, or after kCloses those of the sounding just closed, until
  // the next accept().
  std::span<const Level> levels() const { return levels_; }
  // The date and hour of the last record accepted into a sounding. Never reset: it carries over
  // from one sounding to the next.
  const DateHour& date() const { return date_; }
  bool sounding_open() const { return !closed_ && !levels_.empty(); }
  // Why each item of the last accepted record's level (stored or dropped) holds what it holds.
  const LevelScreening& screening() const { return screening_; }

 private:
  std::vector<Level> levels_;  // grows as needed, keeps its room from one sounding to the next
  DateHour date_;
  LevelScreening screening_;
  bool closed_ = false;  // levels_ still holds the sounding that the last record closed
};

}  // namespace korvadelin
