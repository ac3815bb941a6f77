/*
 * Reads the two station inputs through callbacks and writes what the chosen period admits, adding
 * up a summary on the way. A record goes to the checks first; what is built from it then has to
 * pass the period test before it reaches the output. Surface hours also go through a WindFill,
 * which hands them to a write callback, so both surface writers must call its finish before they
 * rely on the last hour or the dates. The two-line writer keeps a DayEnd beside it, while the
 * extract writer gathers its lines in a scratch file until the header can be made.
 */
#include "aermet/station_files.h"

#include <unistd.h>

#include <charconv>
#include <optional>

#include "aermet/surface_items.h"
#include "aermet/wind_fill.h"
#include "qa/input_checks.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "surface/surface_hour.h"
#include "surface/surface_phase.h"
#include "upperair/sounding.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::aermet {
namespace {

// Item numbers count from 1, so an array index is the number less one.
constexpr std::size_t kPrecipitationItem = line1_item::kPrecipitation;
constexpr std::size_t kSkyCoverItem = line1_item::kSkyCover;
constexpr std::size_t kStationPressureItem = line1_item::kStationPressure;
constexpr std::size_t kSeaLevelPressureItem = line1_item::kSeaLevelPressure;
constexpr std::int32_t kLastHour = 24;
constexpr std::int32_t kLastHourButOne = 23;
constexpr std::size_t kTemperatureItem = line2_item::kTemperature;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
// Divides a speed held in tenths of m/s and multiplies a direction held in tens of degrees: item
// 34 is listed as 3.4, item 27 as 270.0.
constexpr float kTenths = 10.0f;

std::string one_decimal(float value) {
  char text[32];
  // to_chars writes a decimal point whatever the locale, where a comma would clash with the CSV
  // separator. It adds no terminating null, hence the string built up to `end`.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
  return std::string(text, end);
}

// Lists the wind the fill gave an hour, as AERMET is given it: m/s, and degrees (the two-line
// file's tens of degrees, or the EXTRACT file's degrees); and a station pressure that AERMET is
// to derive, its value left for the .SFC to give.
void list_fill(FillLog* fills, const DateHour& when, const FilledHour& hour, float degrees) {
  if (fills == nullptr) return;
  const SurfaceLine2& line2 = hour.lines.line2;
  if (hour.speed_filled) {
    fills->add(when, substituted::kWindSpeed, kOwnInterpolation,
               one_decimal(static_cast<float>(line2.items[kSpeedItem - 1]) / kTenths));
  }
  if (hour.direction_filled) {
    fills->add(when, substituted::kWindDirection, kOwnInterpolation, one_decimal(degrees));
  }
  const SurfaceLine1& line1 = hour.lines.line1;
  // Tested whether or not the wind was filled. The row goes out without a value, and
  // SubstitutionList::flush_fills completes it from the .SFC's pressure column.
  if (line1.how[kStationPressureItem - 1] != Screening::kKept) {
    const bool sea_level = line1.how[kSeaLevelPressureItem - 1] == Screening::kKept;
    fills->add(when, substituted::kStationPressure,
               sea_level ? kAermetFromSeaLevelPressure : kAermetStandardAtmosphere, "");
  }
}

// Counts an hour filed at `when`; the period is bounded by dates, whatever an hour's number.
void count_hour(SurfaceSummary& summary, const DateHour& when, const FilledHour& hour) {
  const AermetSurfaceLines& lines = hour.lines;
  const DateHour date{when.year, when.month, when.day};
  // The first hour sets both bounds, so no default date is compared; after that they only widen,
  // and the hours need not come in date order.
  if (summary.hours == 0 || date < summary.first) summary.first = date;
  if (summary.hours == 0 || date > summary.last) summary.last = date;
  ++summary.hours;
  // Counts hours, not values: an hour with both speed and direction filled adds one.
  summary.winds_filled += hour.speed_filled || hour.direction_filled ? 1 : 0;
  // A wind is whole when speed and direction each come from an observation or a fill; an observed
  // speed whose direction is neither counts as missing.
  summary.winds_missing += (lines.speed_observed || hour.speed_filled) &&
                                   (lines.direction_observed || hour.direction_filled)
                               ? 0
                               : 1;
  summary.sky_missing += lines.line1.how[kSkyCoverItem - 1] == Screening::kKept ? 0 : 1;
  summary.precipitation_missing +=
      lines.line1.how[kPrecipitationItem - 1] == Screening::kKept ? 0 : 1;
  summary.calms += lines.calm ? 1 : 0;
  summary.north_winds += lines.north ? 1 : 0;
  summary.pressures_carried += lines.pressure_carried ? 1 : 0;
  // Only the observation flags go in, so a filled wind does not raise the observed count.
  summary.observed.add_hour(when, lines.speed_observed, lines.direction_observed,
                            lines.line2.how[kTemperatureItem - 1] == Screening::kKept, lines.calm);
}

// 11059 and 16216 copy hour 23 into the hour 24 that a day lacks (message I70, "SWAPPED HR 23
// INTO HR 24"): a day whose hours end at 23 gets an hour 24 with nothing observed instead, written
// before the next day's first hour or at the end. (24142 leaves such an hour missing.)
class DayEnd {
 public:
  // `next`: the hour about to be filed, or nullptr at the end of the hours.
  template <class WriteMissing>
  void before(const DateHour* next, SurfaceSummary& summary, WriteMissing&& write_missing) {
    // An hour 24 is owed only when the last hour filed is 23: nothing is written before the first
    // hour, after an hour 24, or after a day that stops at 22.
    if (!last_ || last_->hour != kLastHourButOne) return;
    const DateHour day{last_->year, last_->month, last_->day};
    // A next hour on the same day, such as its own hour 24, shows that the day has not ended. With
    // 3 March hour 23 filed and 4 March hour 1 next, 3 March hour 24 goes out first.
    if (next != nullptr && DateHour{next->year, next->month, next->day} == day) return;
    write_missing(DateHour{day.year, day.month, day.day, kLastHour});
    ++summary.hours_24_written_missing;
    // Without the reset, a second call before the next filed() would write the same hour 24 again.
    last_.reset();
  }
  // Call it after before(): the other way round it would overwrite the hour that before() has to
  // judge.
  void filed(const DateHour& when) { last_ = when; }

 private:
  std::optional<DateHour> last_;
};

// Counts a sounding written at `sounding.when`; `at_end`: closed by the end of the input.
void count_sounding(UpperAirSummary& summary, const ObservedSounding& sounding, bool at_end) {
  const DateHour& date = sounding.when;
  const DateHour day{date.year, date.month, date.day};
  // Seeds `first` with a real date, so that the min below has no default date to compare with.
  if (summary.soundings == 0) {
    summary.first = day;
    summary.station = sounding.station;
  }
  summary.first = std::min(summary.first, day);
  summary.last = std::max(summary.last, day);
  ++summary.soundings;
  // by_hour has 24 entries; an hour outside 0 to 23 is left out of it but still counts as a
  // sounding.
  if (date.hour >= 0 && date.hour < 24) ++summary.by_hour[static_cast<std::size_t>(date.hour)];
  summary.levels += static_cast<std::int64_t>(sounding.levels.size());
  if (!sounding.reached_top) ++(at_end ? summary.ended_by_end_of_file : summary.ended_by_next_time);
  if (!extendable(sounding.levels)) {
    ++summary.short_soundings;
    // The count goes on when the list is full: seven short soundings give a count of 7 and the
    // first 5 dates.
    if (summary.listed_short.size() < kListedShortSoundings) summary.listed_short.push_back(date);
  }
}

}  // namespace

UpperAirSummary write_upper_air(UnitFile& input, FileWriter& out, const StationPosition& position,
                                const FslMissingValues& missing, qa::InputChecks& checks,
                                const ChosenPeriod& period) {
  MonthName month_name;
  UpperAirSummary summary;
  ObservedSoundings soundings;
  const auto write_line = [&out](const Layout& line, std::span<const OutputItem> values) {
    format_record(line, values, out.buffer());
    out.written();
  };
  const auto write = [&](bool at_end) {
    // When `at_end` is false the closed sounding is older than the record in hand, so the period
    // is tested on the sounding's own time.
    const ObservedSounding sounding = soundings.closed();
    if (!period.contains(sounding.when)) return;
    count_sounding(summary, sounding, at_end);
    write_fsl_block({sounding.levels, sounding.when, sounding.station, position}, month_name,
                    write_line, missing);
  };
  for_each_upper_air_record(
      input,
      [&](const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
          const SoundingAssembler& assembler) {
        checks.add(record, outcome, assembler);
        const ObservedRecord seen = soundings.accept(record);
        if (seen.left_out) ++summary.left_out[static_cast<std::size_t>(*seen.left_out)];
        summary.missing_dew_points += seen.missing_dew_point ? 1 : 0;
        if (seen.closed) write(false);
      },
      &checks.upper_air_observer());
  // No later record closes the last sounding, so finish() has to; without this step it would be
  // lost.
  if (soundings.finish()) write(true);
  return summary;
}

SurfaceSummary write_surface_lines(UnitFile& input, FileWriter& out, PrecipitationUnit unit,
                                   DirectionSpread spread, bool fill_winds, qa::InputChecks& checks,
                                   const ChosenPeriod& period, FillLog* fills) {
  const SystemLayouts& layouts = system_layouts();
  SurfaceSummary summary;
  SurfaceRecord record;
  WindFill fill(fill_winds, spread);
  const auto write_lines = [&](const AermetSurfaceLines& lines) {
    format_record(layouts.surface_line1, output_items(lines.line1), out.buffer());
    format_record(layouts.surface_line2, output_items(lines.line2), out.buffer());
    out.written();
  };
  DayEnd day_end;
  const auto write_missing = [&](const DateHour& when) { write_lines(unobserved_hour(when)); };
  const auto write = [&](const FilledHour& hour) {
    // The time comes from the hour handed over and not from `record`, which may hold a later hour
    // by now.
    const DateHour filed = extract_time(hour.record);
    // An owed hour 24 must stand in the file before this hour, so this call precedes write_lines.
    day_end.before(&filed, summary, write_missing);
    write_lines(hour.lines);
    count_hour(summary, filed, hour);
    list_fill(fills, filed, hour,
              static_cast<float>(hour.lines.line2.items[kDirectionItem - 1]) * kTenths);
    day_end.filed(filed);
  };
  const auto take_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record, line1, line2);
    // Hours outside the period reach neither the fill nor the summary, so no wind in the period is
    // filled from beyond its edge.
    if (!period.contains(extract_time(record))) return;
    fill.push(record, aermet_surface_lines(record, line1, line2, unit, spread), write);
  };
  for_each_surface_hour(input, record, line_input_items(record), take_hour,
                        &checks.surface_observer());
  // finish() may still write hours, and the last of them decides whether the final day is owed an
  // hour 24; DayEnd is therefore asked afterwards.
  fill.finish(write);
  day_end.before(nullptr, summary, write_missing);
  return summary;
}

SurfaceSummary write_surface_extract(UnitFile& input, FileWriter& out,
                                     const std::string& lines_path, const AermetLocation& location,
                                     PrecipitationUnit unit, bool fill_winds, bool asos,
                                     qa::InputChecks& checks, const ChosenPeriod& period,
                                     FillLog* fills) {
  // The header names the first and last dates, known only at the end: the lines go to a scratch
  // file first and follow the header from there, so memory stays the same whatever the input's
  // size.
  const std::string& scratch = lines_path;
  SurfaceSummary summary;
  FileWriter lines(scratch, FileWriter::kNew);
  // Removes the scratch file on return and on an exception alike. It is declared after `lines`, so
  // if that constructor throws, nothing is unlinked.
  struct Removal {
    const std::string& path;
    ~Removal() { ::unlink(path.c_str()); }
  } removal{scratch};
  SurfaceRecord record;
  // 24142 takes the degrees; the items only mark what is missing.
  constexpr DirectionSpread kSpread = DirectionSpread::kDegrees;
  WindFill fill(fill_winds, kSpread);
  const auto write = [&](const FilledHour& filled) {
    const ExtractHour hour = extract_hour(filled.record, filled.lines, asos);
    append_extract_line(hour, lines.buffer());
    lines.written();
    count_hour(summary, hour.time, filled);
    list_fill(fills, hour.time, filled, hour.direction);
  };
  const auto take_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record, line1, line2);
    if (!period.contains(extract_time(record))) return;
    fill.push(record, aermet_surface_lines(record, line1, line2, unit, kSpread), write);
  };
  for_each_surface_hour(input, record, line_input_items(record), take_hour,
                        &checks.surface_observer());
  // Hours still held must be written first, or they would miss both the scratch file and the
  // header's dates.
  fill.finish(write);
  // Closed before it is read back by name, so that lines still in the buffer are in the file.
  lines.close();
  // The header is handed over before append_file, which keeps it ahead of the hours. With no hour
  // in the period its dates are the defaults, and write_station_files then stops the run.
  out.buffer() = extract_header(location, summary.first, summary.last);
  out.written();
  out.append_file(scratch);
  return summary;
}

}  // namespace korvadelin::aermet
