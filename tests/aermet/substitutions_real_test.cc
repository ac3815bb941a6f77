// Real-client tests of substitutions.csv and the completeness before substitution: generated days
// with planted gaps through AERMET 24142 and 16216, each gap found in the list with AERMET's
// method and the .SFC's value, and a quarter whose observed hours fall under the bound judged
// incomplete whatever AERMOD's count.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "aermet/completeness.h"
#include "aermet/control_files.h"
#include "aermet/substitutions.h"
#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

const Station kStation{46750, 23.5, 120.25, 31.6, 8};

// The input value n (from 1) of a generated surface line is 7 columns from column 17.
std::size_t value_column(int n) { return static_cast<std::size_t>(17 + 7 * (n - 1)); }
constexpr int kTemperatureValue = 3;
constexpr int kSpeedValue = 8;
constexpr int kDirectionValue = 9;

// The generated surface text with each line whose "YYYYMMDDHH" `drop` names left out, and each
// line that `missing` names given -999.0 for the values listed.
std::string planted(const std::string& surface, const std::vector<std::string>& drop,
                    const std::vector<std::pair<std::string, std::vector<int>>>& missing) {
  std::istringstream in(surface);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const std::string when = line.substr(7, 10);
    if (std::find(drop.begin(), drop.end(), when) != drop.end()) continue;
    for (const auto& [at, values] : missing) {
      if (when.compare(0, at.size(), at) != 0) continue;
      for (const int n : values) line.replace(value_column(n), 7, " -999.0");
    }
    out += line + '\n';
  }
  return out;
}

// The value column of the .SFC hour (two-digit year) for `variable`.
std::string sfc_word(const std::string& sfc, int month, int day, int hour, std::size_t column) {
  std::istringstream in(sfc);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.size() > column && std::stoi(w[1]) == month && std::stoi(w[2]) == day &&
        std::stoi(w[4]) == hour) {
      return w[column];
    }
  }
  return "";
}

class AermetRealClientSubstitutions : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    executable_ = aermet_executable(GetParam());
    if (executable_.empty()) GTEST_SKIP() << aermet_missing_text(GetParam());
    route_ = route_for(GetParam() == "24142" ? Release::k24142 : Release::k16216);
  }

  RunResult run(const std::string& surface, const std::string& out,
                const std::vector<std::string>& extra = {}) {
    GeneratorSettings settings;
    settings.station = kStation;
    settings.days = days_;
    settings.irregular = false;
    const GeneratedFiles files = generate_station_files(settings);
    scratch_.write(out + "-sf.txt", surface.empty() ? files.surface : surface);
    scratch_.write(out + "-ua.txt", files.upper_air);
    std::vector<std::string> args{out + "-sf.txt", out + "-ua.txt", out,        "--release",
                                  GetParam(),      "--run",         executable_};
    const std::vector<std::string> station = station_args(kStation);
    args.insert(args.end(), station.begin(), station.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return run_aermet_program(args, scratch_.dir());
  }

  std::string generated_surface() {
    GeneratorSettings settings;
    settings.station = kStation;
    settings.days = days_;
    settings.irregular = false;
    return generate_station_files(settings).surface;
  }

  std::string sfc(const std::string& out) {
    return scratch_.read(out + "/" + route_.surface_output);
  }
  bool current() const { return GetParam() == "24142"; }

  Scratch scratch_;
  std::string executable_;
  Route route_;
  int days_ = 10;
};

constexpr std::size_t kSfcTemperature = 18;

// A one-hour and a two-hour temperature gap are AERMET's interpolations, each listed with the
// temperature the .SFC holds; an hour 24 absent from the input is written with nothing observed
// for 16216, which then persists its temperature and cloud cover, and left missing by 24142; an
// isolated hour without a wind is korvadelin-aermet's own interpolation, listed with the wind
// AERMET was given.
TEST_P(AermetRealClientSubstitutions, AermetsOwnFillsAreListed) {
  const std::string surface = planted(generated_surface(), {"2015010524"},
                                      {{"2015010310", {kTemperatureValue}},
                                       {"2015010612", {kSpeedValue, kDirectionValue}},
                                       {"2015010714", {kTemperatureValue}},
                                       {"2015010715", {kTemperatureValue}}});
  const RunResult r = run(surface, "gaps");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string s = sfc("gaps");
  const auto interpolated = [&s](int day, int hour) {
    return "2015-01-0" + std::to_string(day) + ',' + std::to_string(hour) +
           ",temperature,aermet-interpolation," + sfc_word(s, 1, day, hour, kSfcTemperature) + "\n";
  };
  std::string expected = std::string(kSubstitutionsHeader) + interpolated(3, 10);
  if (!current()) {
    // 16216 gets an hour 24 with nothing observed, so it copies nothing from hour 23 (no I70),
    // and persists the temperature and the cloud cover into it.
    expected += "2015-01-05,24,temperature,aermet-persistence," +
                sfc_word(s, 1, 5, 24, kSfcTemperature) + "\n" +
                "2015-01-05,24,cloud_cover,aermet-persistence," + sfc_word(s, 1, 5, 24, 24) + "\n";
  }
  const std::string csv = scratch_.read("gaps/substitutions.csv");
  // The direction as AERMET was given it, which METPREP spreads over a few degrees around it.
  const std::string direction_row = "2015-01-06,12,wind_direction,interpolation,";
  const std::size_t at = csv.find(direction_row);
  ASSERT_NE(at, std::string::npos) << csv;
  const double direction = std::stod(csv.substr(at + direction_row.size()));
  EXPECT_NEAR(direction, std::stod(sfc_word(s, 1, 6, 12, 16)), 5.0);
  char speed[16];
  std::snprintf(speed, sizeof speed, "%.1f", std::stod(sfc_word(s, 1, 6, 12, 15)));
  expected += "2015-01-06,12,wind_speed,interpolation," + std::string(speed) + "\n" +
              csv.substr(at, csv.find('\n', at) + 1 - at);
  expected += interpolated(7, 14) + interpolated(7, 15);
  EXPECT_EQ(csv, expected);
  // The interpolated temperature lies between its neighbours' (the day warms towards 14).
  EXPECT_GT(std::stod(sfc_word(s, 1, 3, 10, kSfcTemperature)),
            std::stod(sfc_word(s, 1, 3, 9, kSfcTemperature)));
  EXPECT_LT(std::stod(sfc_word(s, 1, 3, 10, kSfcTemperature)),
            std::stod(sfc_word(s, 1, 3, 11, kSfcTemperature)));
  if (current()) {
    EXPECT_EQ(sfc_word(s, 1, 5, 24, kSfcTemperature), "999.0");
  }
  const std::string count = current() ? "Substituted: 4 hours (5 values): 3 by AERMET, 2 by "
                                        "korvadelin-aermet; see substitutions.csv\n"
                                      : "Substituted: 5 hours (7 values): 5 by AERMET, 2 by "
                                        "korvadelin-aermet; see substitutions.csv\n";
  EXPECT_NE(r.out.find(count), std::string::npos) << r.out;
  EXPECT_NE(scratch_.read("gaps/completeness.csv").find(current() ? ",4\n" : ",5\n"),
            std::string::npos);
  EXPECT_FALSE(scratch_.exists(std::string("gaps/") + kFillsScratchFile));
}

// A quarter of 90 days observed under the bound is incomplete (exit status 3) whatever AERMOD
// counts: ten days without a wind (88.8 % observed), and every day's temperature at 10 and 11
// with every second day's hour 24 absent (89.6 % observed), which AERMET fills so that AERMOD
// counts 97.9 % (the hours 24 missing in both releases).
TEST_P(AermetRealClientSubstitutions, AQuarterObservedUnderTheBoundIsIncomplete) {
  days_ = 90;
  std::vector<std::pair<std::string, std::vector<int>>> no_wind;
  for (int day = 10; day < 20; ++day) {
    no_wind.push_back({"201502" + std::to_string(day), {kSpeedValue, kDirectionValue}});
  }
  std::vector<std::pair<std::string, std::vector<int>>> no_temperature;
  std::vector<std::string> no_hour_24;
  for (int index = 0; index < days_; ++index) {
    char day[32];
    const int month = index < 31 ? 1 : index < 59 ? 2 : 3;
    const int day_of_month = index - (month == 1 ? 0 : month == 2 ? 31 : 59) + 1;
    std::snprintf(day, sizeof day, "2015%02d%02d", month, day_of_month);
    no_temperature.push_back({std::string(day) + "10", {kTemperatureValue}});
    no_temperature.push_back({std::string(day) + "11", {kTemperatureValue}});
    if (day_of_month % 2 == 0) no_hour_24.push_back(std::string(day) + "24");
  }
  const struct {
    const char* name;
    std::string surface;
    const char* observed;
    const char* aermod;  // AERMOD's figure, "" where it is under the bound as well
  } cases[] = {
      {"wind", planted(generated_surface(), {}, no_wind), "88.8", ""},
      {"temperature", planted(generated_surface(), no_hour_24, no_temperature), "89.6", "97.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // korvadelin-qa's input check fails the quarter (SF-INCOMPLETE) before AERMET runs.
    const RunResult r = run(c.surface, c.name, {"--ignore-checks"});
    EXPECT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("  WARN: 2015 Q1 is " + std::string(c.observed) +
                         " % observed before substitution, under 90 %\n"),
              std::string::npos)
        << r.out;
    std::istringstream rows(scratch_.read(std::string(c.name) + "/completeness.csv"));
    std::string header, q1;
    std::getline(rows, header);
    std::getline(rows, q1);
    ASSERT_EQ(q1.rfind("2015,1,2160,", 0), 0u) << q1;
    EXPECT_NE(q1.find("," + std::string(c.observed) + ","), std::string::npos) << q1;
    if (*c.aermod != '\0') {
      EXPECT_NE(q1.find("," + std::string(c.aermod) + "," + c.observed + ","), std::string::npos)
          << q1;
      EXPECT_EQ(r.out.find(" % complete, under 90 %"), std::string::npos) << r.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, AermetRealClientSubstitutions,
                         ::testing::Values("24142", "16216"),
                         [](const auto& param_info) { return "Aermet" + param_info.param; });

}  // namespace
}  // namespace korvadelin::aermet::testing
