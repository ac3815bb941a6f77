// Generated station files for the AERMET tests: a run of days of hourly surface records and
// twice-daily soundings for a station anywhere, with the irregularities real files have (missing
// values, calm hours, winds from just east of north, rain, hours absent from the file, soundings
// missing, levels whose dew point leaves them out, an unknown temperature aloft), or with the
// profiles and faults of real soundings (inversions, dew points missing or very dry aloft, a
// missing pressure, ascents that end early, a hot ground level), all deterministic.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin::aermet::testing {

struct Station {
  std::int32_t number = 0;
  double latitude = 0.0;
  double longitude = 0.0;
  double elevation = 0.0;  // metres
  int utc_offset = 0;      // hours
};

struct GeneratedFiles {
  std::string surface;
  std::string upper_air;
  std::int64_t surface_records = 0;
  std::int64_t calm_hours = 0;  // surface records whose wind speed is 0.0
  std::int64_t soundings = 0;   // ascents: each is one sounding in korvadelin-aermet's files
  std::int64_t days = 0;
};

// The dew points of the levels from 700 to 3000 m above the ground in a profile with inversions.
enum class DewPointsAloft {
  kObserved,
  kMissing,  // -999.0
  kVeryDry,  // -40.0, below the converter's -34.9
};

// `days` days from 1 January of `year` (or the given month and day). With `hours_from_zero` the
// surface hours of a day are numbered 00 to 23, otherwise 01 to 24.
struct GeneratorSettings {
  Station station;
  std::int32_t year = 2015;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int32_t days = 365;
  bool irregular = true;
  bool hours_from_zero = false;
  // Every sounding but the last cut below 500 hPa, so that no level closes it: the soundings run
  // together into one.
  bool run_together = false;
  // Known holes, with `irregular` off: three days absent from both files (from day 20), five
  // hours without a temperature (day 10, 13 to 17 local), two days without soundings (days 40
  // and 41), and the calms of the irregular pattern.
  bool holes = false;
  // Soundings every 25 hPa from the ground to 300 hPa, with an inversion from the ground to 300 m
  // above it and another from 1500 to 1800 m, and the dew points aloft as given.
  bool inversions = false;
  DewPointsAloft dew_points_aloft = DewPointsAloft::kObserved;
  // The fourth level of every 00 UTC sounding has a missing pressure (-999.0).
  bool missing_pressure = false;
  // Ascents that stop below 500 hPa with no level to close them: on every fifth day (from day 1)
  // the 00 UTC ascent is its ground level alone, on every fifth day from day 3 it stops at
  // 700 hPa.
  bool early_ends = false;
  // The ground level of every 00 UTC sounding at 36.0 °C.
  bool hot_ground = false;
  // Hours the surface hours' labels are behind local standard time: 8 labels a station at UTC+8
  // in UTC, so that its afternoon is labelled as its early morning.
  int surface_labels_behind = 0;
};

// The days of the early ends above, from 0: a one-level ascent, one that stops at 700 hPa.
inline bool one_level_day(int index) { return index % 5 == 1; }
inline bool stopped_day(int index) { return index % 5 == 3; }

// The hours of the holes above: absent, and without a temperature.
inline constexpr std::int64_t kAbsentHoleHours = 3 * 24;
inline constexpr std::int64_t kTemperatureHoleHours = 5;

GeneratedFiles generate_station_files(const GeneratorSettings& settings);

}  // namespace korvadelin::aermet::testing
