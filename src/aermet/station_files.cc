#include "aermet/station_files.h"

#include <unistd.h>

#include <charconv>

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

constexpr std::size_t kPrecipitationItem = line1_item::kPrecipitation;
constexpr std::size_t kSkyCoverItem = line1_item::kSkyCover;
constexpr std::size_t kTemperatureItem = line2_item::kTemperature;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr float kTenths = 10.0f;

std::string one_decimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1).ptr;
  return std::string(text, end);
}

// Lists the wind the fill gave an hour, as AERMET is given it: m/s, and degrees (the two-line
// file's tens of degrees, or the EXTRACT file's degrees).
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
}

// Counts an hour filed at `when`; the period is bounded by dates, whatever an hour's number.
void count_hour(SurfaceSummary& summary, const DateHour& when, const FilledHour& hour) {
  const AermetSurfaceLines& lines = hour.lines;
  const DateHour date{when.year, when.month, when.day};
  if (summary.hours == 0 || date < summary.first) summary.first = date;
  if (summary.hours == 0 || date > summary.last) summary.last = date;
  ++summary.hours;
  summary.winds_filled += hour.speed_filled || hour.direction_filled ? 1 : 0;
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
  summary.observed.add_hour(when, lines.speed_observed, lines.direction_observed,
                            lines.line2.how[kTemperatureItem - 1] == Screening::kKept, lines.calm);
}

}  // namespace

UpperAirSummary write_upper_air(UnitFile& input, FileWriter& out, const StationPosition& position,
                                const FslMissingValues& missing, qa::InputChecks& checks) {
  MonthName month_name;
  UpperAirSummary summary;
  const auto write_line = [&out](const Layout& line, std::span<const OutputItem> values) {
    format_record(line, values, out.buffer());
    out.written();
  };
  for_each_upper_air_record(
      input,
      [&](const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
          const SoundingAssembler& assembler) {
        checks.add(record);
        if (outcome == SoundingAssembler::Outcome::kDropped) ++summary.dropped_levels;
        if (outcome != SoundingAssembler::Outcome::kCloses) return;
        const DateHour& date = assembler.date();
        const DateHour day{date.year, date.month, date.day};
        if (summary.soundings == 0) {
          summary.first = day;
          summary.station = record.station;
        }
        summary.first = std::min(summary.first, day);
        summary.last = std::max(summary.last, day);
        ++summary.soundings;
        if (date.hour >= 0 && date.hour < 24)
          ++summary.by_hour[static_cast<std::size_t>(date.hour)];
        summary.levels += static_cast<std::int64_t>(assembler.levels().size());
        write_fsl_block({assembler.levels(), date, record.station, position}, month_name,
                        write_line, missing);
      },
      &checks.upper_air_observer());
  return summary;
}

SurfaceSummary write_surface_lines(UnitFile& input, FileWriter& out, PrecipitationUnit unit,
                                   bool fill_winds, qa::InputChecks& checks, FillLog* fills) {
  const SystemLayouts& layouts = system_layouts();
  SurfaceSummary summary;
  SurfaceRecord record;
  WindFill fill(fill_winds);
  const auto write = [&](const FilledHour& hour) {
    format_record(layouts.surface_line1, output_items(hour.lines.line1), out.buffer());
    format_record(layouts.surface_line2, output_items(hour.lines.line2), out.buffer());
    out.written();
    count_hour(summary, extract_time(hour.record), hour);
    list_fill(fills, extract_time(hour.record), hour,
              static_cast<float>(hour.lines.line2.items[kDirectionItem - 1]) * kTenths);
  };
  const auto take_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record);
    fill.push(record, aermet_surface_lines(record, line1, line2, unit), write);
  };
  for_each_surface_hour(input, record, input_items(record), take_hour, &checks.surface_observer());
  fill.finish(write);
  return summary;
}

SurfaceSummary write_surface_extract(UnitFile& input, FileWriter& out,
                                     const AermetLocation& location, PrecipitationUnit unit,
                                     bool fill_winds, bool asos, qa::InputChecks& checks,
                                     FillLog* fills) {
  // The header names the first and last dates, known only at the end: the lines go to a scratch
  // file beside the output first and follow the header from there, so memory stays the same
  // whatever the input's size.
  const std::string scratch = out.path() + ".lines";
  struct Removal {
    const std::string& path;
    ~Removal() { ::unlink(path.c_str()); }
  } removal{scratch};
  SurfaceSummary summary;
  FileWriter lines(scratch);
  SurfaceRecord record;
  WindFill fill(fill_winds);
  const auto write = [&](const FilledHour& filled) {
    const ExtractHour hour = extract_hour(filled.record, filled.lines, asos);
    append_extract_line(hour, lines.buffer());
    lines.written();
    count_hour(summary, hour.time, filled);
    list_fill(fills, hour.time, filled, hour.direction);
  };
  const auto take_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record);
    fill.push(record, aermet_surface_lines(record, line1, line2, unit), write);
  };
  for_each_surface_hour(input, record, input_items(record), take_hour, &checks.surface_observer());
  fill.finish(write);
  lines.close();
  out.buffer() = extract_header(location, summary.first, summary.last);
  out.written();
  out.append_file(scratch);
  return summary;
}

}  // namespace korvadelin::aermet
