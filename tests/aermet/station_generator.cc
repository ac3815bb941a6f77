/*
 * Builds the text of a station's surface records and soundings from formulas alone, so equal
 * settings give equal files and a test can predict where each irregularity falls. Each day's index
 * becomes a date, then up to 24 surface lines and up to two ascents, appended in time order. The
 * index also sets the season, the pressure wave and the days of the planted faults. Both files
 * take their pressure and ground temperature from the same functions, which keeps them consistent
 * with each other. The counts are kept while the text is written, so they describe what was really
 * put out.
 */
#include "station_generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace korvadelin::aermet::testing {
namespace {

constexpr int kSurfaceValues = 46;
constexpr double kMissing = -999.0;
constexpr double kPi = 3.14159265358979323846;

// The formulas and fault patterns use the index; the calendar fields are printed.
struct Day {
  std::int32_t year, month, day;
  int index;  // from 0
};

Day day_at(const GeneratorSettings& settings, int index) {
  using namespace std::chrono;
  const year_month_day first{year(settings.year), month(static_cast<unsigned>(settings.month)),
                             day(static_cast<unsigned>(settings.day))};
  // Adding days to a day count carries over month ends and leap days: index 59 from 1 January 2015
  // is 1 March.
  const year_month_day at{sys_days(first) + days(index)};
  return {static_cast<std::int32_t>(at.year()),
          static_cast<std::int32_t>(static_cast<unsigned>(at.month())),
          static_cast<std::int32_t>(static_cast<unsigned>(at.day())), index};
}

// Standard-atmosphere pressure at a height, hPa.
double pressure_at(double height, double sea_level) {
  return sea_level * std::pow(1.0 - height / 44330.0, 5.255);
}

// The inverse of pressure_at for the same sea-level pressure, so an ascent's ground level comes
// back at the station's elevation. Both need heights below 44330 m.
double height_at(double pressure, double sea_level) {
  return 44330.0 * (1.0 - std::pow(pressure / sea_level, 1.0 / 5.255));
}

// A deterministic pseudo-random number in [0, 1) for a day and an hour.
double noise(int day, int hour, int salt) {
  // The salt gives each quantity of an hour its own draw. It starts at 1 because a zero seed would
  // stay zero through the shifts below.
  std::uint32_t x = static_cast<std::uint32_t>(day * 7919 + hour * 104729 + salt * 15485863);
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  // Steps of 0.0001 up to 0.9999, so scaled values stay under their upper bound.
  return static_cast<double>(x % 10000) / 10000.0;
}

// A wave of 8 hPa either side of 1013 over six days: day 1 at hour 12 is 36 hours in, a quarter
// period, giving 1021.
double sea_level_pressure(const Day& d, int hour) {
  return 1013.0 + 8.0 * std::sin(2.0 * kPi * (d.index * 24 + hour) / (24.0 * 6.0));
}

// Temperature at the surface for a local hour: warmest at 14, coolest before sunrise.
double surface_temperature(const GeneratorSettings& s, const Day& d, int local_hour) {
  // Coldest in the north ten days before index 0 and a year apart from then on; the sign turns the
  // season round for the south.
  const double season =
      std::cos(2.0 * kPi * (d.index + 10) / 365.0) * (s.station.latitude >= 0 ? -1 : 1);
  const double base = 18.0 + 8.0 * season - 6.5 * s.station.elevation / 1000.0;
  return base + 5.0 * std::sin(2.0 * kPi * (local_hour - 8) / 24.0);
}

std::string surface_line(const GeneratorSettings& s, const Day& d, int hour, int local_hour) {
  // One element more than the values, so that v[n] is input value n; v[0] is not printed.
  double v[kSurfaceValues + 1] = {};
  const double slp = sea_level_pressure(d, local_hour);
  const double temperature = surface_temperature(s, d, local_hour);
  // Between 3 and 7 K below the temperature, so the dew point cannot exceed it.
  const double dew_point = temperature - 3.0 - 4.0 * noise(d.index, hour, 1);
  v[1] = pressure_at(s.station.elevation, slp);
  v[2] = slp;
  v[3] = temperature;
  v[4] = (temperature + dew_point) / 2.0;
  v[5] = dew_point;
  v[6] = std::round(100.0 * std::exp(0.06 * (dew_point - temperature)));
  // At least 1.0, so a calm comes from the planted hours below and the calm count is predictable.
  v[8] = 1.0 + 6.0 * noise(d.index, hour, 2);
  v[7] = v[8] + 2.0;
  // Whole degrees from 10 to 349, which leaves the sector around north to the planted 5.0.
  v[9] = 10.0 + std::floor(340.0 * noise(d.index, hour, 3));
  v[14] = noise(d.index, hour, 4) < 0.05 ? 0.1 + 0.9 * noise(d.index, hour, 5) : 0.0;
  v[18] = 15.0;
  v[28] = 2.0;
  v[29] = std::floor(10.0 * noise(d.index, hour, 6));
  if (s.holes) {
    if (d.index % 17 == 3 && hour == 4) v[8] = 0.0, v[9] = 0.0;  // calm
    if (d.index == 10 && local_hour >= 13 && local_hour <= 17) v[3] = kMissing;
  }
  // Each irregularity here has hours of its own, so two cannot meet in one record even when their
  // days coincide.
  if (s.irregular) {
    if (d.index % 17 == 3 && hour == 4) v[8] = 0.0, v[9] = 0.0;  // calm
    if (d.index % 19 == 6 && hour == 20) v[9] = 5.0;             // from just east of north
    if (d.index % 23 == 5 && hour >= 9 && hour <= 10) v[8] = kMissing, v[9] = kMissing;
    if (d.index % 29 == 7 && hour == 16) v[3] = v[4] = v[5] = kMissing, v[6] = kMissing;
    if (d.index % 31 == 11 && hour == 13) v[1] = kMissing;
    if (d.index % 37 == 13 && hour == 15) v[14] = 30.0;  // beyond the hourly range
  }
  // The line takes 17 columns and 46 values of 7, 339 characters in all. Wider values would shift
  // the columns that the calm count and the tests read by position.
  char line[400];
  int at = std::snprintf(line, sizeof line, "%7d%04d%02d%02d%02d", s.station.number, d.year,
                         d.month, d.day, hour);
  for (int n = 1; n <= kSurfaceValues; ++n) {
    at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at), "%7.1f", v[n]);
  }
  return std::string(line) + "\n";
}

std::string level_line(const GeneratorSettings& s, const Day& d, int hour, double pressure,
                       int height, double temperature, double dew_point, int direction,
                       double speed) {
  char line[80];
  std::snprintf(line, sizeof line, "%6d %04d%02d%02d%02d   %7.1f%6d%6.1f%6.1f%4d%6.1f\n",
                s.station.number, d.year, d.month, d.day, hour, pressure, height, temperature,
                dew_point, direction, speed);
  return line;
}

// The temperature `z` metres above the ground of a profile with inversions: warming by 4 K to
// 300 m, the standard lapse rate to 1500 m, warming by 2 K to 1800 m, the standard lapse above.
double inversion_temperature(double ground, double z) {
  // Each segment starts from the temperature where the one below ends. From 20.0 at the ground:
  // 24.0 at 300 m, 16.2 at 1500 m, 18.2 at 1800 m.
  constexpr double kLapse = 6.5 / 1000.0;
  if (z < 300.0) return ground + 4.0 * z / 300.0;
  const double top_of_ground_inversion = ground + 4.0;
  if (z < 1500.0) return top_of_ground_inversion - kLapse * (z - 300.0);
  const double base_aloft = top_of_ground_inversion - kLapse * 1200.0;
  if (z < 1800.0) return base_aloft + 2.0 * (z - 1500.0) / 300.0;
  return base_aloft + 2.0 - kLapse * (z - 1800.0);
}

// The pressures of an ascent's levels, from the ground up.
std::vector<double> ascent_pressures(const GeneratorSettings& s, double ground) {
  std::vector<double> levels{ground};
  if (s.inversions) {
    for (double p = 1000.0; p >= 300.0; p -= 25.0) levels.push_back(p);
  } else {
    levels.insert(levels.end(), {1000.0, 925.0, 850.0, 700.0, 600.0, 500.0, 400.0, 300.0});
  }
  // Drops the fixed levels that would lie under the ground: with 950 hPa at the ground, 1000 goes
  // and 925 follows. The order stays from high pressure to low.
  std::erase_if(levels, [ground](double p) { return p > ground; });
  return levels;
}

// One ascent from the ground to 300 hPa; the levels above 500 hPa close the sounding. A cut
// ascent stops at 600 hPa.
std::string sounding(const GeneratorSettings& s, const Day& d, int hour, bool cut) {
  const double slp = sea_level_pressure(d, 0);
  // The second remainder keeps hours west of Greenwich positive: 00 UTC at -7 is 17 local.
  const int local_hour = ((hour + s.station.utc_offset) % 24 + 24) % 24;
  const double ground_temperature = surface_temperature(s, d, local_hour);
  std::string text;
  const double ground = pressure_at(s.station.elevation, slp);
  // A level equal to the limit is kept, so a cut ascent ends at 600 hPa on the standard levels but
  // at 550 on the 25 hPa ones.
  double lowest = cut ? 550.0 : 0.0;  // pressures below it are not observed
  // The early ends replace the cut's limit. With the limit at the ground's own pressure, the
  // ground level alone remains.
  if (s.early_ends && hour == 0 && one_level_day(d.index)) lowest = ground;
  if (s.early_ends && hour == 0 && stopped_day(d.index)) lowest = 700.0;
  int n = 0;
  for (const double pressure : ascent_pressures(s, ground)) {
    if (pressure < lowest) continue;
    const double height = height_at(pressure, slp);
    const double z = height - s.station.elevation;
    double temperature = ground_temperature - 6.5 * z / 1000.0;
    double dew_point = temperature - 4.0 - 2.0 * n;
    if (s.inversions) {
      temperature = inversion_temperature(ground_temperature, z);
      dew_point = temperature - 3.0 - z / 500.0;
      const bool aloft = z >= 700.0 && z <= 3000.0;
      if (aloft && s.dew_points_aloft == DewPointsAloft::kMissing) dew_point = kMissing;
      if (aloft && s.dew_points_aloft == DewPointsAloft::kVeryDry) dew_point = -40.0;
    }
    // Set after the dew point is worked out, which therefore still follows the ordinary ground
    // temperature.
    if (s.hot_ground && hour == 0 && n == 0) temperature = 36.0;
    double shown_temperature = temperature;
    // Faults go into the shown copies; the height printed beside a missing pressure is still that
    // of the true one.
    double shown_pressure = pressure;
    int direction = (200 + 15 * n + d.index) % 360;
    double speed = 3.0 + 2.0 * std::min(n, 10);
    if (s.irregular) {
      if (d.index % 13 == 2 && n == 2) dew_point = -99.9;          // left out
      if (d.index % 19 == 4 && n == 0 && hour == 0) speed = 0.0;   // calm at the ground
      if (d.index % 41 == 6 && n == 3) shown_temperature = -99.9;  // unknown
    }
    if (s.missing_pressure && hour == 0 && n == 3) shown_pressure = kMissing;
    text += level_line(s, d, hour, shown_pressure, static_cast<int>(std::lround(height)),
                       shown_temperature, dew_point, direction, speed);
    ++n;
  }
  return text;
}

}  // namespace

GeneratedFiles generate_station_files(const GeneratorSettings& settings) {
  GeneratedFiles files;
  files.days = settings.days;
  for (int index = 0; index < settings.days; ++index) {
    const Day d = day_at(settings, index);
    constexpr int kGapStart = 20;
    constexpr int kGapDays = 3;
    // The index runs on through the gap, so later days keep their dates and patterns, and
    // files.days still counts the absent ones.
    if (settings.holes && index >= kGapStart && index < kGapStart + kGapDays) continue;
    const bool without_soundings = settings.holes && (index == 40 || index == 41);
    for (int h = 0; h < 24; ++h) {
      const int hour = settings.hours_from_zero ? h : h + 1;
      // Hours absent from the file: a few each month.
      if (settings.irregular && index % 27 == 9 && h >= 2 && h <= 4) continue;
      // The local hour is the label's position in the day plus the lag: with 8 behind and hours
      // from 01, label 06 carries the 14 local maximum.
      const std::string line =
          surface_line(settings, d, hour, h + 1 + settings.surface_labels_behind);
      files.surface += line;
      ++files.surface_records;
      constexpr std::size_t kSpeedColumn = 17 + 7 * 7;  // value 8
      // Read from the finished line, so absent hours and missing speeds are not counted as calms.
      files.calm_hours += line.compare(kSpeedColumn, 7, "    0.0") == 0 ? 1 : 0;
    }
    for (const int hour : {0, 12}) {
      if (without_soundings) continue;
      if (settings.irregular && index % 11 == 8 && hour == 12) continue;  // a missing sounding
      // The final ascent stays whole, so its levels above 500 hPa close the run of cut ones.
      const bool last = index + 1 == settings.days && hour == 12;
      files.upper_air += sounding(settings, d, hour, settings.run_together && !last);
      ++files.soundings;
    }
  }
  return files;
}

}  // namespace korvadelin::aermet::testing
