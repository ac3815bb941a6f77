// The soundings korvadelin-aermet gives AERMET: every observed level of the lower part of each
// ascent, grouped by station, date and hour, screened by the converter's level rules but for the
// temperature range. It differs from the converter's own assembly in four ways: a sounding is one
// observation time, whatever closes it; a level outside the bounds, or without a pressure or
// height, is left out alone instead of closing the sounding; a level with an invalid dew point is
// kept with the dew point's code; the last sounding of the file is written too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "run/calendar.h"
#include "upperair/sounding.h"

namespace korvadelin::aermet {

// Temperatures and dew points are kept from -90.0 to +60.0 °C: beyond the coldest and hottest
// air ever observed at the ground or aloft, so that only impossible values become codes.
inline constexpr TemperatureRange kObservedTemperatures{-900, 600};

// AERMET extends a sounding from its top to 5000 m only when the top lies at least 600 m above
// its first level; a shorter one gives no convective mixing height above its top.
inline constexpr std::int32_t kExtendableTop = 600;

// Why a record's level is left out of the soundings.
enum class LeftOut : std::size_t {
  kAboveBounds,    // above 500 hPa or 5000 m: the upper part of the ascent
  kNoPressure,     // a pressure that is not a positive number, or beyond the FSL field
  kNoHeight,       // a height below 1 m
  kNoTemperature,  // a temperature outside the kept range
};
inline constexpr std::size_t kLeftOutReasons = 4;

// A closed sounding, valid until the next call on the assembler that closed it.
struct ObservedSounding {
  std::span<const Level> levels;  // at least one
  DateHour when;
  std::int32_t station = 0;
  bool reached_top = false;  // it has a level at or beyond 500 hPa or 5000 m
};

// What the assembler made of one record.
struct ObservedRecord {
  std::optional<LeftOut> left_out;  // nullopt: its level is kept
  bool missing_dew_point = false;   // kept with the dew point's code
  bool closed = false;              // it began another sounding and so closed the open one
};

// Groups records into soundings, one record at a time.
class ObservedSoundings {
 public:
  ObservedRecord accept(const UpperAirRecord& record);
  // At the end of the input: closes the open sounding, if any.
  bool finish();
  // The sounding that the last accept() or finish() closed.
  ObservedSounding closed() const;

 private:
  struct Open {
    std::vector<Level> levels;
    DateHour when;
    std::int32_t station = 0;
    bool reached_top = false;
  };
  bool belongs(const UpperAirRecord& record) const;
  void close();

  Open open_;
  Open closed_;
};

// Whether AERMET can extend `levels` (a sounding's, in order) to a mixing height: its last level
// at least kExtendableTop above its first.
bool extendable(std::span<const Level> levels);

}  // namespace korvadelin::aermet
