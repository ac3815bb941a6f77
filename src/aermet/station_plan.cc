#include "aermet/station_plan.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "aermet/console_lines.h"
#include "aermet/input_judgement.h"
#include "aermet/output_files.h"
#include "aermet/preparation_lines.h"
#include "aermet/sectors.h"
#include "aermet/sounding_window.h"
#include "aermet/station_files.h"
#include "aermet/surface_items.h"
#include "qa/input_checks.h"
#include "run/calendar.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin::aermet {
namespace {

// Soundings are kept a day beyond the surface period on either side, for the time adjustment.
constexpr int kSoundingSlackDays = 1;

// The FSL file of 24142 has one missing value throughout, so that 24142 takes it as one variant.
constexpr std::int32_t kFslMissing24142 = 99999;
constexpr FslMissingValues kMissing24142{kFslMissing24142, kFslMissing24142, kFslMissing24142};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string text_of_file(const std::string& path) {
  const std::optional<std::string> text = read_whole_file(path);
  if (!text) {
    throw AermetError{cannot_read(path, errno)};
  }
  // Editors that save "UTF-8 with BOM" put these bytes before the first keyword, where they are
  // invisible.
  if (text->starts_with(kByteOrderMark)) {
    throw AermetError{both_languages(qa::LineCode::kByteOrderMark, {{"path", path}})};
  }
  return *text;
}

// 11059 and 16216 take season 1 as December to February wherever the station is: for a station
// in the south a seasonal table goes to them as months, each with its season's values.
SiteTable site_table_from_file(const AermetOptions& options) {
  SiteTable table =
      read_site_table(text_of_file(options.site_path), options.site_path, options.release);
  const bool southern = options.latitude < 0.0;
  if (table.periods != Periods::kSeasonal || !southern ||
      maps_seasons_by_hemisphere(options.release)) {
    return table;
  }
  const std::string release(release_name(options.release));
  say(qa::LineCode::kSeasonsAsMonths, {{"release", release}});
  return seasons_as_months(table, southern);
}

// A period of years that the release's files cannot carry stops the run before anything runs.
void refuse_years(const AermetOptions& options, const DateHour& first, const DateHour& last) {
  const YearRange years = years_carried(options.release);
  if (first.year >= years.first && last.year <= years.last) return;
  const std::string release(release_name(options.release));
  throw AermetError{
      both_languages(qa::LineCode::kYearsRefused, {{"first", std::int64_t{first.year}},
                                                   {"last", std::int64_t{last.year}},
                                                   {"release", release},
                                                   {"lowest", std::int64_t{years.first}},
                                                   {"highest", std::int64_t{years.last}}})};
}

UpperAirSummary write_soundings(const AermetOptions& options, const Route& route,
                                UnitFile& upper_air, RunFiles& files, qa::InputChecks& checks) {
  const bool current = options.release == Release::k24142;
  FileWriter out(files.path(route.upper_air_file));
  const UpperAirSummary soundings = write_upper_air(
      upper_air, out, options.fsl_position, current ? kMissing24142 : FslMissingValues{}, checks,
      options.period.widened(kSoundingSlackDays));
  out.close();
  return soundings;
}

// The plan's release and the two stations, named by the options or else by the first sounding.
RunPlan located_plan(const AermetOptions& options, const UpperAirSummary& soundings) {
  RunPlan plan;
  plan.release = options.release;
  const std::string upper_air_id =
      options.upper_air_id.empty() ? std::to_string(soundings.station) : options.upper_air_id;
  const std::string surface_id = options.surface_id.empty() ? upper_air_id : options.surface_id;
  // Soundings are in UTC, surface hours in local standard time.
  plan.upper_air = {upper_air_id, options.latitude, options.longitude, -options.utc_offset,
                    options.elevation};
  plan.surface = {surface_id, options.latitude, options.longitude, 0, options.elevation};
  return plan;
}

SurfaceSummary write_hours(const AermetOptions& options, const Route& route, UnitFile& surface,
                           RunFiles& files, qa::InputChecks& checks, const RunPlan& plan,
                           FillLog& fills, const std::string& scratch_dir) {
  FileWriter out(files.path(route.surface_file));
  const SurfaceSummary hours =
      options.release == Release::k24142
          ? write_surface_extract(surface, out, scratch_dir + '/' + route.surface_file + ".lines",
                                  plan.surface, options.precipitation_unit, !options.no_fill,
                                  options.asos, checks, options.period, &fills)
          : write_surface_lines(surface, out, options.precipitation_unit,
                                direction_spread(options.release), !options.no_fill, checks,
                                options.period, &fills);
  out.close();
  return hours;
}

// An input with nothing in the period stops the run: AERMET needs a sounding and an hour.
void refuse_empty(const AermetOptions& options, const UnitFile& surface, const UnitFile& upper_air,
                  const UpperAirSummary& soundings, const SurfaceSummary& hours) {
  const qa::Bilingual in_period = period_words(options.period);
  if (soundings.soundings == 0) {
    throw AermetError{both_languages(qa::LineCode::kNoSoundingInPeriod,
                                     {{"path", upper_air.path()}, {"period", in_period}})};
  }
  if (hours.hours == 0) {
    throw AermetError{both_languages(qa::LineCode::kNoHourInPeriod,
                                     {{"path", surface.path()}, {"period", in_period}})};
  }
}

// The plan's dates and the morning sounding's window.
void date_plan(const AermetOptions& options, const UpperAirSummary& soundings,
               const SurfaceSummary& hours, RunPlan& plan) {
  // The chosen days bound the period, so that absent hours within them count as missing.
  plan.surface_first = options.period.from.value_or(hours.first);
  plan.surface_last = options.period.to.value_or(hours.last);
  refuse_years(options, std::min(soundings.first, plan.surface_first),
               std::max(soundings.last, plan.surface_last));
  // A day on either side, so that the time adjustment leaves no sounding outside the window.
  plan.upper_air_first =
      shifted_by_days(options.period.from.value_or(soundings.first), -kSoundingSlackDays);
  plan.upper_air_last =
      shifted_by_days(options.period.to.value_or(soundings.last), kSoundingSlackDays);
  plan.asos = options.asos;
  plan.window = choose_sounding_window(soundings.by_hour, plan.surface_first, plan.surface_last,
                                       options.latitude, options.longitude, options.utc_offset);
}

}  // namespace

SiteTable site_table_of(const AermetOptions& options) {
  if (!options.site_path.empty()) return site_table_from_file(options);
  if (options.sector_path.empty()) {
    if (const std::optional<qa::Bilingual> refusal = site_refusal(*options.site, options.release)) {
      const bool albedo = options.site->albedo <= 0.0;
      const std::string option = albedo ? "--albedo" : "--bowen";
      const std::string value = number_text(albedo ? options.site->albedo : options.site->bowen);
      throw AermetError{
          both_languages(qa::LineCode::kSiteValueRefused,
                         {{"option", option}, {"value", value}, {"refusal", *refusal}})};
    }
    return annual_table({{0.0, 360.0, *options.site}});
  }
  return annual_table(
      parse_sectors(text_of_file(options.sector_path), options.sector_path, options.release));
}

RunPlan write_station_files(const AermetOptions& options, const Route& route, UnitFile& surface,
                            UnitFile& upper_air, RunFiles& files, FillLog& fills,
                            InputFigures& figures) {
  qa::InputChecks checks(surface.path(), upper_air.path(), options.release,
                         options.fsl_position.elevation, options.utc_offset);
  const UpperAirSummary soundings = write_soundings(options, route, upper_air, files, checks);
  RunPlan plan = located_plan(options, soundings);
  const SurfaceSummary hours =
      write_hours(options, route, surface, files, checks, plan, fills, figures.scratch_dir);
  plan.ignored_failures = judge_checked_inputs(options, checks, plan.screening);
  refuse_empty(options, surface, upper_air, soundings, hours);
  date_plan(options, soundings, hours, plan);
  say_period(options.period, plan);
  say_upper_air(soundings, route.upper_air_file);
  say_surface(hours, route.surface_file, options.no_fill);
  plan.input_calms = hours.calms;
  plan.input_hours = hours.hours;
  plan.soundings = soundings.soundings;
  plan.surface_input = checks.surface_provenance();
  plan.upper_air_input = checks.upper_air_provenance();
  figures.observed = hours.observed;
  plan.anemometer_height = options.anemometer_height.value_or(kAssumedAnemometerHeight);
  plan.anemometer_height_given = options.anemometer_height.has_value();
  say_anemometer_height(plan);
  say_window(plan);
  return plan;
}

}  // namespace korvadelin::aermet
