// Surface hour conversion: the date and twelve of the forty-six values of one hourly surface
// record become the integer items of the two surface output lines, each screened against its
// valid range and replaced by its code when invalid, with the wind of the previous hour standing
// in for an invalid one. Free of files, so that any program reading surface hours can share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/scaled_integer.h"
#include "run/calendar.h"

namespace korvadelin {

inline constexpr std::size_t kSurfaceValueCount = 46;

// One surface input record as read: the date and hour, and values 1 to 46.
struct SurfaceRecord {
  DateHour when;
  std::array<float, kSurfaceValueCount> values{};  // value n is values[n - 1]
};

inline constexpr std::size_t kSurfaceInputItemCount = 4 + kSurfaceValueCount;

// The destinations that a read of one surface input record fills: the date and hour, then
// values 1 to 46.
std::array<InputItem, kSurfaceInputItemCount> input_items(SurfaceRecord& record);

// The same, but keeping only the date and hour and the values that compute_line1 and
// compute_line2 use; the other values are checked only and stay as they were. For a reader that
// needs nothing else of the record.
std::array<InputItem, kSurfaceInputItemCount> line_input_items(SurfaceRecord& record);

// Line 1 writes the year as its difference from this.
inline constexpr std::int32_t kYearBase = 2000;

// The bounds that line 1 screens precipitation (item 5, in thousandths) and the two
// pressures (items 6 and 7, tenths of a hectopascal) against.
inline constexpr std::int32_t kHighestPrecipitation = 25399;
inline constexpr std::int32_t kLowestPressure = 8000;

// The code of an invalid wind direction or speed; a carried value of 999 is still missing.
inline constexpr std::int32_t kMissingWind = 999;

// The items 11 and 12 of line 2 written for the previous hour. Both start as missing, so an hour
// before the first valid wind writes 999 rather than a made-up calm.
struct WindCarryOver {
  std::int32_t direction = kMissingWind;  // item 11, tens of degrees
  std::int32_t speed = kMissingWind;      // item 12, tenths
};

// The items of the two lines that the rules derive from values, by what they hold, numbered as
// the lines number them (item n is items[n - 1]). The programs that read the hours (the quality
// report, korvadelin-aermet) name the items through these.
namespace line1_item {
inline constexpr std::size_t kPrecipitation = 5;
inline constexpr std::size_t kSeaLevelPressure = 6;
inline constexpr std::size_t kStationPressure = 7;
inline constexpr std::size_t kCeiling = 8;
inline constexpr std::size_t kSkyCover = 9;
}  // namespace line1_item
namespace line2_item {
inline constexpr std::size_t kVisibility = 6;
inline constexpr std::size_t kTemperature = 7;
inline constexpr std::size_t kWetBulb = 8;
inline constexpr std::size_t kDewPoint = 9;
inline constexpr std::size_t kHumidity = 10;
inline constexpr std::size_t kDirection = 11;
inline constexpr std::size_t kSpeed = 12;
}  // namespace line2_item

// The fourteen items of line 1; item n is items[n - 1].
struct SurfaceLine1 {
  std::array<std::int32_t, 14> items{};
  std::array<Screening, 14> how{};  // why item n holds what it holds: how[n - 1]
};

// The twelve integer items of line 2 (item n is items[n - 1]) and its closing letter, item 13.
struct SurfaceLine2 {
  static constexpr std::string_view kLetter = "A";
  std::array<std::int32_t, 12> items{};
  std::array<Screening, 12> how{};  // why item n holds what it holds; kCarried for carried wind
  bool direction_carried = false;   // item 11 was invalid and took the carried value
  bool speed_carried = false;       // item 12 likewise
};

// Year - 2000, month, day, hour, items 5 to 9 screened, then 9999 five times. The year comes
// from a four-column field, so the difference cannot overflow.
SurfaceLine1 compute_line1(const SurfaceRecord& record);

// 9999 five times, then items 6 to 12 screened; an invalid item 11 or 12 takes its carried value.
// `carry` is then set to items 11 and 12 as they will be written.
SurfaceLine2 compute_line2(const SurfaceRecord& record, WindCarryOver& carry);

// The value number (from 1) that item `item` of line `line` is derived from, or 0 for an item
// that no value fills (the date, the unfilled fields).
std::size_t surface_value_of(int line, std::size_t item);

// The output items of each line, in the order its layout writes them.
std::array<OutputItem, 14> output_items(const SurfaceLine1& line);
std::array<OutputItem, 13> output_items(const SurfaceLine2& line);

}  // namespace korvadelin
