// The upper-air check: a sink of the upper-air phase's reading, which hands it each record with
// what the converter's one SoundingAssembler made of it, and counts what it writes: soundings,
// levels, dropped levels, records outside soundings, replaced values per item, the soundings of
// each day, and soundings that are short or whose pressure does not fall with height.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qa/audit_log.h"
#include "qa/record_text.h"
#include "qa/thresholds.h"
#include "run/calendar.h"
#include "upperair/sounding.h"

namespace korvadelin::qa {

// The names of the items of a level, in the order of the level line.
inline constexpr std::array<std::string_view, kLevelItemCount> kLevelItemNames{
    "pressure", "height", "temperature", "dew point", "wind direction", "wind speed"};

// How many of the first soundings the report draws.
inline constexpr std::size_t kProfileSoundings = 4;

struct SoundingProfile {
  DateHour date;
  std::int64_t line = 0;  // line of its first accepted record
  std::vector<Level> levels;
};

// The dates and hours of the levels of one block: of its first level and, when the levels carry
// more than one, of its last level with another date and hour.
struct BlockTimes {
  DateHour first;
  DateHour last;
  bool mixed = false;
};

// A sounding the check lists: its date and hour, the line of its first accepted record (0: not
// known) and its levels.
struct ListedSounding {
  DateHour when;
  std::int64_t line = 0;
  std::int64_t levels = 0;
};

// A block of levels of more than one observation time, and the number it is written as.
struct MixedBlock {
  std::int64_t sounding = 0;
  std::int64_t line = 0;
  BlockTimes times;
  std::int64_t levels = 0;
};

struct UpperAirStats {
  std::int64_t records = 0;
  std::int64_t invalid_dates = 0;
  Period period;  // of the valid dates and hours

  std::int64_t soundings = 0;
  std::int64_t levels = 0;
  std::int64_t dropped_levels = 0;   // invalid dew point, outside the discarded sounding
  std::int64_t ignored_records = 0;  // no sounding open and the record does not open one
  std::int64_t closing_records = 0;
  std::array<std::int64_t, kLevelItemCount> replaced{};  // in written levels
  std::int64_t direction_for_speed = 0;  // direction written 999 only because the speed was invalid

  bool discarded = false;  // a sounding was still open at the end
  std::int64_t discarded_levels = 0;
  std::int64_t discarded_line = 0;

  // Blocks whose levels carry more than one date and hour: soundings that ran together because no
  // level outside the bounds closed them (a file already cut at 500 hPa and 5000 m).
  std::int64_t mixed_time_blocks = 0;
  std::vector<MixedBlock> listed_mixed_times;
  BlockTimes discarded_times;  // of the open sounding discarded at the end
  std::int64_t short_soundings = 0;
  std::int64_t non_monotonic_soundings = 0;
  std::int64_t missing_surface_height = 0;             // first level written with the height code
  std::optional<std::int32_t> first_surface_pressure;  // tenths of a hectopascal, as written
  std::optional<std::int32_t> top_height;              // highest valid height written, metres
  std::vector<ListedSounding> listed_short;
  std::vector<ListedSounding> listed_non_monotonic;

  std::int64_t undated_soundings = 0;         // sounding date not a calendar date
  std::map<std::int64_t, std::int64_t> days;  // soundings per day number
  std::array<std::int64_t, 24> hours{};       // soundings per hour of the day

  bool input_continues = false;           // bytes left after the record bound
  std::vector<SoundingProfile> profiles;  // the first soundings written
};

class UpperAirCheck {
 public:
  // `audit` may be null. `file` names the input in the audit rows.
  // `audit_outside`: also log the records outside the soundings (left out by default: they are
  // the upper part of every ascent, not values the conversion changed).
  UpperAirCheck(std::string file, AuditLog* audit, bool audit_outside = false);

  // One record, its traced line and field texts, and the phase's assembler with the outcome of
  // accepting it; records come in the order of the input, all through that one assembler.
  void add(const UpperAirRecord& record, const TracedRecord& traced,
           SoundingAssembler::Outcome outcome, const SoundingAssembler& assembler);
  // After the last record: a sounding still open is discarded.
  void finish();

  const UpperAirStats& stats() const { return stats_; }
  UpperAirStats& stats() { return stats_; }

 private:
  // What an open sounding has gathered; it counts only once the sounding is written.
  struct Pending {
    std::string rows;
    std::array<std::int64_t, kLevelItemCount> replaced{};
    std::int64_t direction_for_speed = 0;
    std::int64_t dropped = 0;
    std::int64_t line = 0;
    bool started = false;
    BlockTimes times;
    bool started_times = false;
  };

  // The date and hour of a level that joins the open block.
  void note_time(const UpperAirRecord& record);

  void note_level(const UpperAirRecord& record, const TracedRecord& traced,
                  const SoundingAssembler& assembler);
  void note_dropped(const UpperAirRecord& record, const TracedRecord& traced);
  void note_outside(const UpperAirRecord& record, const TracedRecord& traced);
  void close_sounding(const SoundingAssembler& assembler);
  void commit_pending();
  void audit_row(std::string& out, const UpperAirRecord& record, const TracedRecord& traced,
                 LevelItem item, std::string_view written, std::string_view reason) const;

  std::string file_;
  AuditLog* audit_;
  bool audit_outside_;
  UpperAirStats stats_;
  // The assembler's sounding after the last record: whether one is open, its levels and date.
  bool open_ = false;
  std::size_t open_levels_ = 0;
  DateHour open_date_;
  Pending pending_;
  std::string row_;
};

// Whether the written pressures fall and the heights rise from level to level, levels with a
// coded pressure or height left aside.
bool pressure_falls_with_height(std::span<const Level> levels);

}  // namespace korvadelin::qa
