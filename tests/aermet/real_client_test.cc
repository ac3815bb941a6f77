// Real-client tests: the files of korvadelin-aermet through AERMET 24142, 16216 and 11059 built
// from source, judged by AERMET's own outputs. Each release takes the bundled example and a
// generated year to the end of METPREP with no E message, every sounding and hour accounted
// for; hours and levels are traced from the input to the .SFC file and AERMET's upper-air QA
// file; stations in the four hemisphere combinations show their position and time adjustment
// through the sun-dependent heat flux. The site characteristics and the soundings aloft have
// their own files; the releases are instantiated here for all of them.
#include "real_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aermet/completeness.h"
#include "aermod_support.h"
#include "station_generator.h"
#include "support.h"

namespace korvadelin::aermet::testing {
namespace {

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";
constexpr double kKelvin = 273.15;

// Traces one input hour to its .SFC hour: temperature, wind speed and station pressure. The wind
// is that of `wind_line`, the hour itself unless its wind was carried from an earlier hour.
void expect_traced(const std::vector<SfcHour>& hours, const std::string& input_line, int sfc_day,
                   int sfc_hour, const std::string& wind_line = "") {
  const int year = std::stoi(input_line.substr(7, 4));
  const int month = std::stoi(input_line.substr(11, 2));
  SCOPED_TRACE(input_line.substr(0, 17));
  const std::optional<SfcHour> h = find_hour(hours, year, month, sfc_day, sfc_hour);
  ASSERT_TRUE(h);
  EXPECT_NEAR(h->temperature, surface_value(input_line, 3) + kKelvin, 0.06);
  // Speed in whole tenths, truncated as the converter truncates; no ASOS adjustment.
  const std::string& wind = wind_line.empty() ? input_line : wind_line;
  EXPECT_NEAR(h->wind_speed, std::trunc(surface_value(wind, 8) * 10.0 + 1e-6) / 10.0, 0.006);
  EXPECT_NEAR(h->pressure, surface_value(input_line, 1), 0.51);
}

// Daylight gives a positive sensible heat flux and night a negative one, at local standard time.
void expect_sun_at_local_time(const std::vector<SfcHour>& hours) {
  int noon = 0, noon_positive = 0, night = 0, night_negative = 0;
  for (const SfcHour& h : hours) {
    if (h.sensible_heat_flux <= -999.0) continue;
    if (h.hour == 12 || h.hour == 13) {
      ++noon;
      noon_positive += h.sensible_heat_flux > 0.0 ? 1 : 0;
    }
    if (h.hour == 1 || h.hour == 2 || h.hour == 23) {
      ++night;
      night_negative += h.sensible_heat_flux < 0.0 ? 1 : 0;
    }
  }
  ASSERT_GT(noon, 0);
  ASSERT_GT(night, 0);
  EXPECT_GE(noon_positive * 10, noon * 9) << noon_positive << " of " << noon;
  EXPECT_GE(night_negative * 10, night * 9) << night_negative << " of " << night;
}

TEST_P(AermetRealClient, TheExampleWeekGoesThrough) {
  const RunResult r = run(kExamples + "surface.txt", kExamples + "upperair.txt", "out",
                          station_args({46750, 23.5, 120.25, 31.6, 8}));
  expect_counts(r, 14, 168);
  const std::vector<SfcHour> hours = sfc("out");
  ASSERT_EQ(hours.size(), 168u);
  const std::vector<std::string> input =
      lines_of(korvadelin::testing::read_file(kExamples + "surface.txt"));
  expect_traced(hours, input[2], 2, 3);  // 2 March 03: 17.9 C, 2.1 m/s, 1008.2 hPa
  // 5 March 09 has no observed wind: missing, where the converter carries 08's wind into it.
  EXPECT_EQ(find_hour(hours, 2015, 3, 5, 9)->wind_speed, 999.0);
  // 5 March 15: value 14 is 4.0; in centimetres that is 40 mm.
  EXPECT_NEAR(find_hour(hours, 2015, 3, 5, 15)->precipitation, 40.0, 0.01);
  // The wind of 2 March 03 came from 196.8 degrees. 24142 gets the degrees and METPREP moves them
  // by -4 to +5; 16216 gets the ten 20, which METPREP spreads over 196 to 205; 11059 takes its 20
  // as 200. The converter's own truncation to 19 would give 186 to 195.
  const double direction = find_hour(hours, 2015, 3, 2, 3)->wind_direction;
  EXPECT_NEAR(direction, current() ? 197.3 : 200.5, 4.5);
  expect_sun_at_local_time(hours);
  // The level of 1000.0 hPa at 107 m of the 2 March 00 UTC sounding, 08 local standard time:
  // 20.9 and 16.6 C, 205 degrees, 3.2 m/s; AERMET gives heights above the ground (32 m).
  const std::optional<QaLevel> level =
      find_qa_level(upper_air_qa("out"), current(), 20150302, 8, 1000.0);
  ASSERT_TRUE(level);
  EXPECT_DOUBLE_EQ(level->height, 75.0);
  EXPECT_DOUBLE_EQ(level->temperature, 20.9);
  EXPECT_DOUBLE_EQ(level->dew_point, 16.6);
  EXPECT_DOUBLE_EQ(level->direction, 205.0);
  EXPECT_DOUBLE_EQ(level->speed, 3.2);

  const RunResult mm = run(kExamples + "surface.txt", kExamples + "upperair.txt", "mm", [] {
    auto args = station_args({46750, 23.5, 120.25, 31.6, 8});
    args.insert(args.end(), {"--precip-unit", "mm"});
    return args;
  }());
  EXPECT_NEAR(find_hour(sfc("mm"), 2015, 3, 5, 15)->precipitation, 4.0, 0.01);
}

// The releases that read the converter's own files.
class AermetRealClientOlder : public AermetRealClient {};

// The converter's own two files, from korvadelin itself, are what 11059 and 16216 are given, but
// for what the converter's file does not hold as observed: the wind items of line 2 (observed
// winds only, directions in tens; the program tests check them hour by hour), its ASOS sky cover
// and ceiling (AERMET's missing codes in place of the converter's unfilled 9999), the one
// hour without a sky cover (8 March 02) and the one hour of 25.4 cm of rain (5 March 16), which
// the converter writes as 0; the upper air has the converter's soundings.
TEST_P(AermetRealClientOlder, TheConvertersOwnFilesPassEndToEnd) {
  const RunResult converted =
      run_converter({kExamples + "surface.txt", kExamples + "upperair.txt", "surface.out",
                     "upperair.out", "23.5", "120.25", "31.6"},
                    scratch_.dir());
  ASSERT_EQ(converted.status, 0) << converted.err;
  run(kExamples + "surface.txt", kExamples + "upperair.txt", "out",
      station_args({46750, 23.5, 120.25, 31.6, 8}));
  const std::vector<std::string> ours = lines_of(scratch_.read("out/SURFACE.OUT"));
  const std::vector<std::string> converter = lines_of(scratch_.read("surface.out"));
  ASSERT_EQ(ours.size(), converter.size());
  std::vector<std::size_t> differing;
  for (std::size_t n = 0; n < ours.size(); ++n) {
    if (n % 2 == 1) {
      EXPECT_EQ(ours[n].substr(0, 26) + ours[n].substr(38, 30),
                converter[n].substr(0, 26) + converter[n].substr(38, 30));
    } else if (ours[n] != converter[n]) {
      differing.push_back(n);
    }
  }
  ASSERT_EQ(differing, (std::vector<std::size_t>{2 * 87, 2 * 145}));
  EXPECT_EQ(ours[55].substr(68), "     0     0  A");  // the calm of 3 March 04
  // The upper air holds the same soundings in the same order, with the levels of observed
  // soundings (see the program tests).
  const auto block_dates = [](const std::string& text) {
    std::vector<std::string> dates;
    for (const std::string& line : lines_of(text)) {
      if (line.starts_with("    254")) dates.push_back(line);
    }
    return dates;
  };
  const std::vector<std::string> dates = block_dates(scratch_.read("upperair.out"));
  EXPECT_EQ(dates.size(), 14u);
  EXPECT_EQ(block_dates(scratch_.read("out/UPPERAIR.OUT")), dates);
}

// A year at one station per release, with gaps, calm hours, missing values, rain beyond the
// hourly range, hours absent from the file, missing soundings and dropped levels. 24142 gets
// its hours numbered 00 to 23, so that every hour 00 becomes hour 24 of the day before.
TEST_P(AermetRealClient, AGeneratedYearGoesThrough) {
  const Station stations[] = {{72469, 39.77, -104.87, 1611.0, -7},
                              {94767, -33.95, 151.18, 6.0, 10},
                              {87576, -34.82, -58.53, 20.0, -3}};
  const std::size_t index = current() ? 0 : GetParam() == "16216" ? 1 : 2;
  GeneratorSettings settings;
  settings.station = stations[index];
  settings.year = 2016;  // a leap year
  settings.days = 366;
  settings.hours_from_zero = current();
  const GeneratedFiles files = generate(settings, "year");
  // Numbered from 00, the first hour is hour 24 of 31 December 2015: that day's other 23 hours
  // are missing, and its quarter is under the bound.
  const RunResult r = run(scratch_.path("year-sf.txt"), scratch_.path("year-ua.txt"), "out",
                          station_args(settings.station), current() ? 3 : 0);
  if (current()) {
    EXPECT_NE(r.out.find("  2015 Q4: 24 hours, 0 calm, 23 missing, 4.1 % complete; "),
              std::string::npos)
        << r.out;
  }
  expect_counts(r, files.soundings, files.surface_records);
  std::string header;
  const std::vector<SfcHour> hours = sfc("out", &header);
  // Every hour of the period has its line, hours absent from the file as missing ones. Numbered
  // from 00, the first hour is hour 24 of 31 December 2015, which adds that day.
  const std::size_t days = static_cast<std::size_t>(files.days) + (current() ? 1 : 0);
  EXPECT_EQ(hours.size(), days * 24);
  expect_sun_at_local_time(hours);

  const std::vector<std::string> input = lines_of(files.surface);
  int traced = 0;
  for (const std::string& line : input) {
    const int day = std::stoi(line.substr(13, 2));
    const int hour = std::stoi(line.substr(15, 2));
    const bool valid = surface_value(line, 3) > -99.0 && surface_value(line, 8) >= 0.1 &&
                       surface_value(line, 1) > 0.0;
    if (!valid || day != 15 || (hour != 14 && hour != 0)) continue;
    if (hour == 0 && !current()) continue;
    if (hour == 0) {
      // Hour 00 of the 15th is hour 24 of the 14th.
      expect_traced(hours, line, 14, 24);
    } else {
      expect_traced(hours, line, 15, 14);
    }
    ++traced;
  }
  EXPECT_GE(traced, 12);
  // Rain: value 14 in centimetres is ten times as many millimetres.
  int rainy = 0;
  for (const std::string& line : input) {
    const double rain = surface_value(line, 14);
    const int hour = std::stoi(line.substr(15, 2));
    if (rain <= 0.0 || rain >= 25.4 || hour == 0) continue;
    const std::optional<SfcHour> h =
        find_hour(hours, std::stoi(line.substr(7, 4)), std::stoi(line.substr(11, 2)),
                  std::stoi(line.substr(13, 2)), hour);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h->precipitation, std::trunc(rain * 1000.0 + 1e-6) / 100.0, 0.011) << line;
    ++rainy;
  }
  EXPECT_GT(rainy, 100);
}

// One station in each hemisphere combination, a fortnight each: AERMET places the station where
// it is and applies the time adjustment, so the sun heats the ground at local noon.
TEST_P(AermetRealClient, StationsInEveryHemisphereReachMetprep) {
  const Station stations[] = {{46750, 23.5, 120.25, 31.6, 8},
                              {94767, -33.95, 151.18, 6.0, 10},
                              {72469, 39.77, -104.87, 1611.0, -7},
                              {87576, -34.82, -58.53, 20.0, -3}};
  for (const Station& station : stations) {
    SCOPED_TRACE(station.number);
    GeneratorSettings settings;
    settings.station = station;
    settings.month = 10;
    settings.days = 14;
    const std::string name = std::to_string(station.number);
    const GeneratedFiles files = generate(settings, name);
    const RunResult r = run(scratch_.path(name + "-sf.txt"), scratch_.path(name + "-ua.txt"), name,
                            station_args(station));
    expect_counts(r, files.soundings, files.surface_records);
    std::string header;
    const std::vector<SfcHour> hours = sfc(name, &header);
    EXPECT_EQ(hours.size(), 14u * 24u);
    EXPECT_NE(header.find(latitude_text(station.latitude)), std::string::npos) << header;
    EXPECT_NE(header.find(longitude_text(station.longitude)), std::string::npos) << header;
    expect_sun_at_local_time(hours);
    // The 00 UTC sounding of the 5th is filed at its local standard time.
    const int local = ((station.utc_offset % 24) + 24) % 24;
    const int date = 20151005 - (station.utc_offset < 0 ? 1 : 0);
    EXPECT_TRUE(find_qa_level(upper_air_qa(name), current(), date, local, 500.0) ||
                find_qa_level(upper_air_qa(name), current(), date, local, 600.0))
        << "no sounding at " << date << " " << local;
  }
}

// What AERMOD will make of the .SFC and .PFL in `dir`, read as AERMOD reads them.
Completeness completeness_of(const std::string& dir, const Route& route, int first_year) {
  const std::optional<Completeness> c = check_completeness(
      dir + "/" + route.surface_output, dir + "/" + route.profile_output, first_year);
  EXPECT_TRUE(c);
  return c.value_or(Completeness{});
}

// Each day's morning sounding lies inside the window AERMET searches around sunrise: no day
// lacks a convective mixing height, wherever the morning sounding falls in local time. A June
// week at UTC+8 (00 UTC is 08 local, sunrise before 05:30) and a year at UTC+10 (10 local).
TEST_P(AermetRealClient, EveryDayHasItsMorningSounding) {
  const struct {
    Station station;
    std::int32_t month;
    std::int32_t days;
  } cases[] = {{{46750, 23.5, 120.25, 31.6, 8}, 6, 7}, {{94767, -33.95, 151.18, 6.0, 10}, 1, 365}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station.number);
    GeneratorSettings settings;
    settings.station = c.station;
    settings.year = 2019;
    settings.month = c.month;
    settings.days = c.days;
    const std::string name = std::to_string(c.station.number);
    generate(settings, name);
    const RunResult r = run(scratch_.path(name + "-sf.txt"), scratch_.path(name + "-ua.txt"), name,
                            station_args(c.station));
    EXPECT_NE(r.out.find("Morning sounding: the 0 UTC"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Every day has a convective mixing height."), std::string::npos) << r.out;
    const Completeness out = completeness_of(scratch_.path(name), route_, 2019);
    EXPECT_EQ(out.sfc_hours, c.days * 24);
    EXPECT_EQ(out.convective_without_height, 0);
  }
}

// Calm hours reach AERMET as calms, and winds from just east of north as winds: the .SFC has
// exactly the input's calm hours.
TEST_P(AermetRealClient, CalmsStayCalmsAndNorthWindsStayWinds) {
  GeneratorSettings settings;
  settings.station = {46750, 23.5, 120.25, 31.6, 8};
  settings.year = 2019;
  settings.days = 120;
  const GeneratedFiles files = generate(settings, "calm");
  ASSERT_GT(files.calm_hours, 5);
  const RunResult r = run(scratch_.path("calm-sf.txt"), scratch_.path("calm-ua.txt"), "out",
                          station_args(settings.station));
  const std::string calms = std::to_string(files.calm_hours);
  EXPECT_NE(r.out.find("Calm hours: " + calms + " in the .SFC, " + calms + " in the surface input"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(completeness_of(scratch_.path("out"), route_, 2019).whole.calm, files.calm_hours);
  // 7 January 20:00 had a wind of 5 degrees: a wind, at its own speed, not a calm, within five
  // degrees of 5 (METPREP moves 24142's degrees and spreads 16216's ten 36 by -4 to +5; 11059
  // takes its ten 36 as 360).
  const std::optional<SfcHour> north = find_hour(sfc("out"), 2019, 1, 7, 20);
  ASSERT_TRUE(north);
  EXPECT_GT(north->wind_speed, 0.0);
  const double off = std::fabs(north->wind_direction - 5.0);
  EXPECT_LE(std::min(off, 360.0 - off), 5.0) << north->wind_direction;
}

// A station at 2,500 m, about 750 hPa: the .SFC holds the station's pressure, not a sea-level
// figure, though the converter's rule writes pressures below 800 hPa as missing.
TEST_P(AermetRealClient, AHighStationKeepsItsPressure) {
  GeneratorSettings settings;
  settings.station = {85543, -16.5, -68.17, 2500.0, -4};
  settings.year = 2019;
  settings.month = 9;
  settings.days = 7;
  settings.irregular = false;
  GeneratedFiles files = generate(settings, "high");
  // The third day without a station pressure: AERMET is to take it from the elevation (about
  // 752 hPa), not the sea-level pressure of about 1013 hPa.
  std::vector<std::string> input = lines_of(files.surface);
  std::string surface;
  for (std::size_t n = 0; n < input.size(); ++n) {
    if (n >= 48 && n < 72) input[n].replace(17, 7, " -999.0");
    surface += input[n] + "\n";
  }
  scratch_.write("high-sf.txt", surface);
  const RunResult r = run(scratch_.path("high-sf.txt"), scratch_.path("high-ua.txt"), "out",
                          station_args(settings.station));
  EXPECT_NE(r.out.find(std::to_string(files.surface_records - 24) +
                       " station pressures below 800 hPa kept"),
            std::string::npos)
      << r.out;
  const std::vector<SfcHour> hours = sfc("out");
  ASSERT_EQ(hours.size(), input.size());
  for (std::size_t n = 0; n < input.size(); n += 5) {
    SCOPED_TRACE(input[n].substr(0, 24));
    const std::optional<SfcHour> h =
        find_hour(hours, 2019, std::stoi(input[n].substr(11, 2)), std::stoi(input[n].substr(13, 2)),
                  std::stoi(input[n].substr(15, 2)));
    ASSERT_TRUE(h);
    const double pressure = surface_value(input[n], 1);
    EXPECT_NEAR(h->pressure, pressure > 0.0 ? pressure : 752.0, pressure > 0.0 ? 0.51 : 10.0);
  }
  // AERMET's derived pressures are substitutions, each listed with the .SFC's value.
  const std::vector<std::string> rows = lines_of(scratch_.read("out/substitutions.csv"));
  int derived = 0;
  for (const std::string& row : rows) {
    const std::string method = ",station_pressure,aermet-from-sea-level-pressure,";
    const std::size_t at = row.find(method);
    if (at == std::string::npos) continue;
    ++derived;
    EXPECT_EQ(row.substr(0, 10), "2019-09-03") << row;
    EXPECT_NEAR(std::stod(row.substr(at + method.size())), 752.0, 10.0) << row;
  }
  EXPECT_EQ(derived, 24);
}

// The station's anemometer height reaches the .SFC as the wind's reference height; without
// --anemometer-height the console and the verdict say that 10 m was assumed.
TEST_P(AermetRealClient, TheAnemometerHeightIsTheStations) {
  const Station station{46750, 23.5, 120.25, 31.6, 8};
  std::vector<std::string> given = station_args(station);
  given.insert(given.end(), {"--anemometer-height", "6.1"});
  const RunResult r = run(kExamples + "surface.txt", kExamples + "upperair.txt", "given", given);
  EXPECT_NE(r.out.find("Anemometer height: 6.1 m, as given"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("assumed"), std::string::npos) << r.out;
  const RunResult assumed =
      run(kExamples + "surface.txt", kExamples + "upperair.txt", "assumed", station_args(station));
  EXPECT_NE(assumed.out.find("Anemometer height: assumed 10 m, not given\n"), std::string::npos)
      << assumed.out;
  for (const auto& [out, height] : {std::pair{"given", 6.1}, std::pair{"assumed", 10.0}}) {
    SCOPED_TRACE(out);
    const std::vector<SfcHour> hours = sfc(out);
    ASSERT_EQ(hours.size(), 168u);
    int with_wind = 0;
    for (const SfcHour& h : hours) {
      if (h.wind_speed >= 999.0) continue;  // AERMET gives no height to a missing wind
      ++with_wind;
      EXPECT_DOUBLE_EQ(h.reference_height, height);
    }
    EXPECT_EQ(with_wind, 166);  // all but 5 March 09 and 10
  }
}

// Planted gaps in 60 generated days, each hour traced to the .SFC: what was not observed is
// missing there, or, for one isolated hour of wind, the interpolation between its neighbours.
TEST_P(AermetRealClient, NothingUnobservedPassesAsObserved) {
  GeneratorSettings settings;
  settings.station = {46750, 23.5, 120.25, 31.6, 8};
  settings.year = 2019;
  settings.days = 60;
  settings.irregular = false;
  GeneratedFiles files = generate(settings, "gaps");
  std::vector<std::string> input = lines_of(files.surface);
  const auto set = [&input](std::size_t hour, int value, const char* text) {
    input[hour].replace(static_cast<std::size_t>(17 + 7 * (value - 1)), 7, text);
  };
  // Hours from 0 = 1 January 01: days 10 to 12 without a wind, days 20 and 21 without a sky cover,
  // day 30 10:00 without a wind between two observed ones, day 40 without precipitation, day 45
  // 12:00 with 30 mm of rain (3.0 cm), which the converter writes as 0 from 2.54 cm on.
  for (std::size_t h = 10 * 24; h < 13 * 24; ++h) set(h, 8, " -999.0"), set(h, 9, " -999.0");
  for (std::size_t h = 20 * 24; h < 22 * 24; ++h) set(h, 29, " -999.0");
  const std::size_t isolated = 30 * 24 + 9;
  set(isolated, 8, " -999.0");
  set(isolated, 9, " -999.0");
  for (std::size_t h = 40 * 24; h < 41 * 24; ++h) set(h, 14, " -999.0");
  set(45 * 24 + 11, 14, "   30.0");
  // Day 50 ends at 23: 11059 and 16216 would copy hour 23 into its hour 24.
  const std::size_t last_of_day_50 = 50 * 24 + 22;
  std::string surface;
  for (std::size_t h = 0; h < input.size(); ++h) {
    if (h != last_of_day_50 + 1) surface += input[h] + "\n";
  }
  scratch_.write("gaps-sf.txt", surface);
  std::vector<std::string> args = station_args(settings.station);
  args.insert(args.end(), {"--precip-unit", "mm"});
  const RunResult r = run(scratch_.path("gaps-sf.txt"), scratch_.path("gaps-ua.txt"), "out", args);
  EXPECT_NE(r.out.find("1 isolated missing winds filled by interpolation"), std::string::npos)
      << r.out;
  const std::vector<SfcHour> hours = sfc("out");
  ASSERT_EQ(hours.size(), input.size());
  EXPECT_EQ(
      r.out.find("1 days whose hours end at 23: hour 24 written as missing") != std::string::npos,
      !current())
      << r.out;
  const auto at = [&](std::size_t n) {
    const std::string& line = input[n];
    const std::optional<SfcHour> h =
        find_hour(hours, 2019, std::stoi(line.substr(11, 2)), std::stoi(line.substr(13, 2)),
                  std::stoi(line.substr(15, 2)));
    EXPECT_TRUE(h) << line.substr(0, 17);
    return h.value_or(SfcHour{});
  };
  for (std::size_t h = 10 * 24; h < 13 * 24; ++h) {
    EXPECT_EQ(at(h).wind_speed, 999.0) << input[h].substr(0, 17);
  }
  // Never clear sky, and never a cover AERMET takes from a code (16216 once read the converter's
  // unfilled ASOS sky cover, 9999, as tenths): missing (99) but where AERMET fills the gap's ends.
  int unknown_sky = 0;
  for (std::size_t h = 20 * 24; h < 22 * 24; ++h) {
    const double cover = at(h).cloud_cover;
    EXPECT_TRUE(cover == 99.0 || (cover > 0.0 && cover <= 10.0))
        << input[h].substr(0, 17) << ": " << cover;
    unknown_sky += cover == 99.0 ? 1 : 0;
  }
  EXPECT_GE(unknown_sky, 44);
  const double before = surface_value(input[isolated - 1], 8);
  const double after = surface_value(input[isolated + 1], 8);
  EXPECT_NEAR(at(isolated).wind_speed, (before + after) / 2.0, 0.11);
  for (std::size_t h = 40 * 24; h < 41 * 24; ++h) {
    EXPECT_LT(at(h).precipitation, 0.0) << input[h].substr(0, 17);  // missing, not 0
  }
  EXPECT_NEAR(at(45 * 24 + 11).precipitation, 30.0, 0.01);
  // Hour 24 of day 50 is missing, not hour 23 again (AERMET may still interpolate its
  // temperature, a substitution its .SFC flags).
  EXPECT_EQ(at(last_of_day_50 + 1).wind_speed, 999.0);
  const std::string messages = scratch_.read("out/" + route_.stages.back().messages);
  EXPECT_EQ(messages.find("SWAPPED HR 23 INTO HR 24"), std::string::npos);
  // AERMOD's own count of missing hours is completeness.csv's, which the planted gaps make: the
  // 72 hours without a wind and the hour 24 without anything, and for 16216 and 11059 the night
  // hours without a sky cover, for which they compute no stability.
  if (aermod_executable().empty() || GetParam() == "11059") return;
  const Completeness c = completeness_of(scratch_.path("out"), route_, 2019);
  EXPECT_GE(c.whole.missing, 72 + 1);
  const AermodTotals t =
      run_aermod(scratch_.path("out"), route_.surface_output, route_.profile_output, 31.6);
  ASSERT_TRUE(t.ran) << t.messages;
  EXPECT_EQ(t.fatal_errors, 0) << t.messages;
  EXPECT_EQ(t.hours_processed, static_cast<std::int64_t>(input.size()));
  EXPECT_EQ(t.missing_hours, c.whole.missing);
  EXPECT_EQ(t.calm_hours, c.whole.calm);
}

INSTANTIATE_TEST_SUITE_P(Releases, AermetRealClient, ::testing::Values("24142", "16216", "11059"),
                         [](const auto& param_info) { return "Aermet" + param_info.param; });
INSTANTIATE_TEST_SUITE_P(Releases, AermetRealClientOlder, ::testing::Values("16216", "11059"),
                         [](const auto& param_info) { return "Aermet" + param_info.param; });

}  // namespace
}  // namespace korvadelin::aermet::testing
