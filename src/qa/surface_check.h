// The surface check: a sink of the surface phase's reading, which hands it each hour with the two
// lines the converter's rules made of it, and counts what they write: replaced values per item,
// carried wind, calms, the hourly sequence with its gaps, completeness per day, and the chart data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qa/audit_log.h"
#include "qa/diurnal_cycle.h"
#include "qa/plausibility.h"
#include "qa/record_text.h"
#include "qa/series.h"
#include "qa/thresholds.h"
#include "run/calendar.h"
#include "surface/surface_hour.h"

namespace korvadelin::qa {

// One screened item of the two surface lines, as the report names it; which value it comes from
// and how it is screened are the converter's rules.
struct SurfaceItem {
  std::string_view name;     // "line2.item7"
  std::string_view meaning;  // what the value is: "dry-bulb temperature"
  int line;
  std::size_t item;  // item number on its line, from 1
  std::size_t value() const { return surface_value_of(line, item); }  // value number, from 1
};

inline constexpr std::size_t kSurfaceItemCount = 12;
extern const std::array<SurfaceItem, kSurfaceItemCount> kSurfaceItems;

// Positions in kSurfaceItems of the items the report follows.
inline constexpr std::size_t kPrecipitationItem = 0;  // line1.item5, value 14
inline constexpr std::size_t kPressureItem = 2;       // line1.item7, value 1
inline constexpr std::size_t kTemperatureItem = 6;    // line2.item7, value 3
inline constexpr std::size_t kDirectionItem = 10;     // line2.item11, value 9
inline constexpr std::size_t kSpeedItem = 11;         // line2.item12, value 8

// Series channels of the report.
inline constexpr std::size_t kTemperatureChannel = 0;
inline constexpr std::size_t kPressureChannel = 1;
inline constexpr std::size_t kSpeedChannel = 2;

// Hours of one day (01 to 24, hour 24 in the day it ends) and how many had each value valid. Only
// hours that move the sequence forward count, so that a repeated hour cannot stand in for a missing
// one; a day thus counts at most 24 hours, and days come in order.
struct DayCounts {
  std::int64_t day = 0;  // day number
  std::uint8_t hours = 0;
  std::uint8_t temperature = 0;
  std::uint8_t speed = 0;
  std::uint8_t direction = 0;
  std::uint8_t all = 0;  // temperature, speed and direction valid together
};

// Events the check lists, up to kListedEvents of each kind; `line` is 0 where it is not known.
struct ListedHour {
  DateHour when;
  std::int64_t line = 0;
};
struct LostValue {  // an hour whose value the converter's file loses, and the value as read
  DateHour when;
  std::int64_t line = 0;
  float read = 0.0f;
};
struct BackwardHour {  // an hour earlier than the one before it
  DateHour when;
  std::int64_t line = 0;
  DateHour after;
};
// A record for the same hour as the record before it, with other values: AERMET keeps only the
// later of the two.
struct ConflictingHour {
  DateHour when;
  std::int64_t line = 0;
  std::int64_t earlier_line = 0;  // of the record before it
};
struct Gap {  // the first and the last of the hours missing between two hours read
  DateHour first;
  DateHour last;
  std::int64_t hours = 0;
};

// The counts of `day`, or null for a day without any hour.
const DayCounts* find_day(const std::vector<DayCounts>& days, std::int64_t day);

struct SurfaceStats {
  std::int64_t records = 0;
  std::int64_t invalid_dates = 0;     // not a calendar date and hour
  std::int64_t unwritable_dates = 0;  // year, month, day or hour too wide for two digits
  std::int64_t bad_date_hours = 0;    // hours with an invalid or an unwritable date, or both
  // Hours with an invalid date or a year outside those AERMET 24142's EXTRACT file carries.
  std::int64_t bad_extract_date_hours = 0;
  std::int64_t hours_numbered_0 = 0;  // valid hours numbered 00 (AERMET reads 24 of the day before)
  std::int64_t hours_numbered_24 = 0;
  std::int64_t precipitation_lost = 0;  // above the written range, written as 0 ("no rain")
  std::vector<LostValue> listed_precipitation_lost;
  // Below the written range but not below aermet::kLowestStationPressure, written as missing.
  std::int64_t station_pressure_lost = 0;
  std::vector<LostValue> listed_station_pressure_lost;
  PlausibilityStats plausibility;
  Period period;  // of the valid dates and hours (hour 24 written stays 24)

  std::array<std::int64_t, kSurfaceItemCount> replaced{};  // for wind: invalid, then carried
  std::int64_t direction_carried_missing = 0;  // carried, but the carried value was still 999
  std::int64_t speed_carried_missing = 0;
  std::int64_t carried_hours = 0;  // direction or speed carried
  std::int64_t longest_carried_run = 0;
  std::int64_t calm_hours = 0;  // wind speed read as 0.0
  std::int64_t longest_calm_run = 0;
  // What AERMET 11059 and 16216 read otherwise from the converter's file, where a direction of 0
  // is a calm: calm hours written with the carried speed and a direction they read as a wind, and
  // hours whose own wind, from 0 to 9.9°, is written with direction 0.
  std::int64_t calms_written_as_wind = 0;
  std::int64_t winds_written_as_calm = 0;

  std::int64_t gaps = 0;
  std::int64_t missing_hours = 0;
  std::int64_t longest_gap = 0;
  std::int64_t duplicate_hours = 0;    // records for the hour of the record before them
  std::int64_t conflicting_hours = 0;  // of those, records whose values differ from it
  std::int64_t backward_hours = 0;
  std::vector<Gap> listed_gaps;
  std::vector<ListedHour> listed_duplicates;
  std::vector<ConflictingHour> listed_conflicting;
  std::vector<BackwardHour> listed_backward;

  bool input_continues = false;  // bytes left after the record bound
  std::vector<DayCounts> days;   // in day order
  HourlySeries series;
  WindRose rose;
  DiurnalCycle diurnal;  // the temperatures of the hours that move the sequence forward
};

// Days of the surface hours with at least one valid temperature.
std::int64_t days_with_temperature(const SurfaceStats& stats);

class SurfaceCheck {
 public:
  // `audit` may be null. `file` names the input in the audit rows.
  // `elevation`: the station elevation in metres, when it is known, for the pressure check.
  SurfaceCheck(std::string file, AuditLog* audit, std::optional<float> elevation = std::nullopt);

  // One surface record as RecordReader read it, its traced line and field texts, and the two
  // lines the surface phase computed from it, in the order of the input, wind carried.
  void add(const SurfaceRecord& record, const TracedRecord& traced, const SurfaceLine1& line1,
           const SurfaceLine2& line2);

  const SurfaceStats& stats() const { return stats_; }
  SurfaceStats& stats() { return stats_; }

 private:
  // The hour number of the record when it moves the hourly sequence forward (the first hour, or
  // one later than the hour before); duplicate, backward and undated hours give nullopt.
  std::optional<std::int64_t> check_sequence(const SurfaceRecord& record,
                                             const TracedRecord& traced);
  void audit(const SurfaceRecord& record, const TracedRecord& traced, const SurfaceItem& item,
             std::int32_t written, std::string_view reason);

  std::string file_;
  AuditLog* audit_;
  SurfaceStats stats_;
  PlausibilityCheck plausibility_;
  bool has_previous_ = false;
  std::int64_t previous_hour_ = 0;
  // The record before, as read, to tell a second record for its hour from a copy of it.
  TracedRecord previous_traced_;
  std::int64_t previous_line_ = 0;
  std::int64_t carried_run_ = 0;
  std::int64_t calm_run_ = 0;
};

// The items of the two lines in the order of kSurfaceItems, and why each holds what it holds.
struct WrittenItems {
  std::array<std::int32_t, kSurfaceItemCount> values{};
  std::array<Screening, kSurfaceItemCount> how{};
};
WrittenItems written_items(const SurfaceLine1& line1, const SurfaceLine2& line2);

}  // namespace korvadelin::qa
