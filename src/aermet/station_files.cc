#include "aermet/station_files.h"

#include <unistd.h>

#include "aermet/surface_items.h"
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
constexpr std::size_t kSpeedItem = line2_item::kSpeed;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kTemperatureItem = line2_item::kTemperature;
// Thousandths of a millimetre to hundredths, truncated toward zero as the converter truncates.
constexpr std::int32_t kThousandthsPerHundredth = 10;

// Whether the converter's rules kept item `item` of line 2 as observed.
bool kept(const SurfaceLine2& line2, std::size_t item) {
  return line2.how[item - 1] == Screening::kKept;
}

// Counts an hour filed at `when`; the period is bounded by dates, whatever an hour's number.
void count_hour(SurfaceSummary& summary, const DateHour& when, const AermetSurfaceLines& lines) {
  const DateHour date{when.year, when.month, when.day};
  if (summary.hours == 0 || date < summary.first) summary.first = date;
  if (summary.hours == 0 || date > summary.last) summary.last = date;
  ++summary.hours;
  const SurfaceLine2& line2 = lines.line2;
  if (!lines.calm && (line2.direction_carried || line2.speed_carried)) ++summary.carried_winds;
  summary.calms += lines.calm ? 1 : 0;
  summary.north_winds += lines.north ? 1 : 0;
  summary.pressures_carried += lines.pressure_carried ? 1 : 0;
  summary.observed.add_hour(when, kept(line2, kSpeedItem), kept(line2, kDirectionItem),
                            kept(line2, kTemperatureItem), lines.calm);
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
                                   qa::InputChecks& checks) {
  const SystemLayouts& layouts = system_layouts();
  SurfaceSummary summary;
  SurfaceRecord record;
  const auto write_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record);
    AermetSurfaceLines lines = aermet_surface_lines(record, line1, line2);
    if (unit == PrecipitationUnit::kMillimetre) {
      lines.line1.items[kPrecipitationItem - 1] /= kThousandthsPerHundredth;
    }
    format_record(layouts.surface_line1, output_items(lines.line1), out.buffer());
    format_record(layouts.surface_line2, output_items(lines.line2), out.buffer());
    out.written();
    count_hour(summary, extract_time(record), lines);
  };
  for_each_surface_hour(input, record, input_items(record), write_hour, &checks.surface_observer());
  return summary;
}

SurfaceSummary write_surface_extract(UnitFile& input, FileWriter& out,
                                     const AermetLocation& location, PrecipitationUnit unit,
                                     bool asos, qa::InputChecks& checks) {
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
  const auto write_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    checks.add(record);
    const AermetSurfaceLines aermet = aermet_surface_lines(record, line1, line2);
    const ExtractHour hour = extract_hour(record, aermet.line1, aermet.line2, unit, asos);
    append_extract_line(hour, lines.buffer());
    lines.written();
    count_hour(summary, hour.time, aermet);
  };
  for_each_surface_hour(input, record, input_items(record), write_hour, &checks.surface_observer());
  lines.close();
  out.buffer() = extract_header(location, summary.first, summary.last);
  out.written();
  out.append_file(scratch);
  return summary;
}

}  // namespace korvadelin::aermet
