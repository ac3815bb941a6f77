// AERMOD 21112, built from source, on the .SFC and .PFL files that AERMET makes from
// korvadelin-aermet's files: the example week through 24142 and 16216 is read without a fatal
// error, every hour processed, and AERMOD's calm and missing hours are those of the .SFC; the
// files of 11059 are refused for their version.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "aermet/substitutions.h"
#include "aermod_support.h"
#include "run/platform.h"
#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";
constexpr double kElevation = 31.6;  // the example station's, the base of its profiles

// korvadelin-aermet with --run through AERMET `release` on `surface` and `upper_air`, into a
// folder named after the release.
RunResult run_release(const Scratch& scratch, const std::string& surface,
                      const std::string& upper_air, const std::string& release,
                      const Station& station) {
  std::vector<std::string> args{
      surface, upper_air, release, "--release", release, "--run", aermet_executable(release)};
  const std::vector<std::string> position = station_args(station);
  args.insert(args.end(), position.begin(), position.end());
  return run_aermet_program(args, scratch.dir(), 900);
}

const Station kExampleStation{46750, 23.5, 120.25, kElevation, 8};

void run_example(const Scratch& scratch, const std::string& release) {
  const RunResult r = run_release(scratch, kExamples + "surface.txt", kExamples + "upperair.txt",
                                  release, kExampleStation);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
}

TEST(AermodAermetRealClient, ReadsTheExampleWeekOfCurrentReleases) {
  if (aermod_executable().empty()) GTEST_SKIP() << aermod_missing_text();
  for (const char* release : {"24142", "16216", "11059"}) {
    if (aermet_executable(release).empty()) GTEST_SKIP() << aermet_missing_text(release);
  }
  struct Case {
    std::string release, sfc, pfl;
  };
  for (const Case& c :
       {Case{"24142", "aermet.sfc", "aermet.pfl"}, Case{"16216", "AERMET.SFC", "AERMET.PFL"}}) {
    SCOPED_TRACE(c.release);
    Scratch scratch;
    ASSERT_NO_FATAL_FAILURE(run_example(scratch, c.release));
    // By hand in the .SFC, by AERMOD's rules: 3 March 04 is the one hour with a reference wind
    // speed of 0 (calm). The missing hours are those without an observed wind: 2 March 01 (no
    // direction), 5 March 09 and 10 (neither speed nor direction; the converter's own file
    // carries 08's wind into them). Every other hour is complete: AERMET interpolates the sky
    // cover of 8 March 02, which has none.
    const std::vector<SfcHour> hours = read_sfc(scratch.read(c.release + "/" + c.sfc));
    ASSERT_EQ(hours.size(), 168u);
    EXPECT_EQ(find_hour(hours, 2015, 3, 3, 4)->wind_speed, 0.0);
    EXPECT_EQ(find_hour(hours, 2015, 3, 2, 1)->wind_direction, 999.0);
    EXPECT_EQ(find_hour(hours, 2015, 3, 5, 9)->wind_speed, 999.0);
    EXPECT_EQ(find_hour(hours, 2015, 3, 5, 10)->wind_speed, 999.0);
    const int missing = 3;

    const AermodTotals t = run_aermod(scratch.path(c.release), c.sfc, c.pfl, kElevation);
    ASSERT_TRUE(t.ran) << t.messages;
    EXPECT_EQ(t.fatal_errors, 0) << t.messages;
    EXPECT_EQ(t.hours_processed, 168);
    EXPECT_EQ(t.calm_hours, 1);
    EXPECT_EQ(t.missing_hours, missing);
    // Before substitution, the three hours above and 7 March 16, whose temperature AERMET
    // interpolates, lack an observed value: 164 of 168 hours, 97.6 %. AERMET's substitutions are
    // that temperature, the sky cover of 8 March 02 and the station pressure of 4 March 13, which
    // it derives from the sea-level pressure and the elevation.
    const std::string quarter = "168,1,3,98.2,97.6,3";
    EXPECT_EQ(scratch.read(c.release + "/completeness.csv"),
              "year,quarter,hours,calm,missing,complete_percent,observed_complete_percent,"
              "substituted\n"
              "2015,1," +
                  quarter +
                  "\n"
                  "all,all," +
                  quarter + "\n");
    const std::string temperature = c.release == "24142" ? "292.4" : "292.5";
    EXPECT_EQ(find_hour(hours, 2015, 3, 4, 13)->pressure, 1005.0);  // as the row gives it
    EXPECT_EQ(scratch.read(c.release + "/substitutions.csv"),
              std::string(kSubstitutionsHeader) +
                  "2015-03-04,13,station_pressure,aermet-from-sea-level-pressure,1005.\n" +
                  "2015-03-07,16,temperature,aermet-interpolation," + temperature + "\n" +
                  "2015-03-08,2,cloud_cover,aermet-interpolation,3\n");
  }

  // 11059's version in the .SFC header is older than AERMOD accepts: refused at setup, no hour.
  Scratch scratch;
  ASSERT_NO_FATAL_FAILURE(run_example(scratch, "11059"));
  const AermodTotals t = run_aermod(scratch.path("11059"), "AERMET.SFC", "AERMET.PFL", kElevation);
  ASSERT_TRUE(t.ran) << t.messages;
  EXPECT_EQ(t.fatal_errors, 1) << t.messages;
  EXPECT_NE(t.messages.find("ME E395"), std::string::npos) << t.messages;
  EXPECT_NE(t.messages.find("Incompatible Version of AERMET:          11059"), std::string::npos)
      << t.messages;
  EXPECT_EQ(t.hours_processed, -1);
}

// The last row of completeness.csv, the whole period: hours, calm, missing.
struct WholePeriod {
  std::int64_t hours = -1, calm = -1, missing = -1;
};
WholePeriod whole_period(const std::string& csv) {
  const std::size_t at = csv.find("all,all,");
  WholePeriod w;
  if (at == std::string::npos) return w;
  std::istringstream row(csv.substr(at + 8));
  char comma = 0;
  row >> w.hours >> comma >> w.calm >> comma >> w.missing;
  return w;
}

// Generated sets at four stations, both hemispheres, with known holes: three days absent, five
// hours without a temperature, two days without soundings, calm hours. One of them covers five
// years with a leap year; each begins with a quarter, so that the holes leave it above 90 %. AERMOD
// reads every hour of the period with no fatal error, loses no more hours than the holes put in,
// and counts the calm and missing hours that completeness.csv counts.
TEST(AermodAermetRealClient, GeneratedSetsLoseOnlyTheirHoles) {
  if (aermod_executable().empty()) GTEST_SKIP() << aermod_missing_text();
  for (const char* release : {"24142", "16216"}) {
    if (aermet_executable(release).empty()) GTEST_SKIP() << aermet_missing_text(release);
  }
  const struct {
    const char* where;
    Station station;
    std::int32_t year, month, days;
  } cases[] = {
      {"Taiwan, five years", {46750, 23.5, 120.25, 31.6, 8}, 2019, 1, 1826},
      {"Sydney, across the new year", {94767, -33.95, 151.18, 6.0, 10}, 2020, 10, 120},
      {"Denver, spring", {72469, 39.77, -104.87, 1611.0, -7}, 2021, 4, 91},
      {"Santiago, winter", {85574, -33.38, -70.78, 476.0, -4}, 2022, 7, 92},
  };
  for (const auto& c : cases) {
    GeneratorSettings settings;
    settings.station = c.station;
    settings.year = c.year;
    settings.month = c.month;
    settings.days = c.days;
    settings.irregular = false;
    settings.holes = true;
    const GeneratedFiles files = generate_station_files(settings);
    Scratch scratch;
    scratch.write("sf.txt", files.surface);
    scratch.write("ua.txt", files.upper_air);
    for (const auto& [release, sfc, pfl] : {std::tuple{"24142", "aermet.sfc", "aermet.pfl"},
                                            std::tuple{"16216", "AERMET.SFC", "AERMET.PFL"}}) {
      SCOPED_TRACE(std::string(c.where) + ", " + release);
      const RunResult r = run_release(scratch, "sf.txt", "ua.txt", release, c.station);
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      const WholePeriod counted =
          whole_period(scratch.read(std::string(release) + "/completeness.csv"));
      const AermodTotals t = run_aermod(scratch.path(release), sfc, pfl, c.station.elevation);
      ASSERT_TRUE(t.ran) << t.messages;
      EXPECT_EQ(t.fatal_errors, 0) << t.messages;
      EXPECT_EQ(t.hours_processed, c.days * 24);
      EXPECT_EQ(counted.hours, c.days * 24);
      EXPECT_EQ(t.calm_hours, counted.calm);
      EXPECT_EQ(t.missing_hours, counted.missing);
      EXPECT_EQ(counted.calm, files.calm_hours);
      // The absent days at least; at most those, the hours without a temperature and the two
      // days without soundings.
      EXPECT_GE(counted.missing, kAbsentHoleHours);
      EXPECT_LE(counted.missing, kAbsentHoleHours + kTemperatureHoleHours + 2 * 24);
    }
    if (c.days < 5 * 365 || aermet_executable("11059").empty()) continue;
    // Five years go through 11059 too, in one command, but today's AERMOD refuses its files.
    SCOPED_TRACE(std::string(c.where) + ", 11059");
    const RunResult r = run_release(scratch, "sf.txt", "ua.txt", "11059", c.station);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("WARN: AERMOD 21112 refuses the files of AERMET 11059"), std::string::npos)
        << r.out;
    EXPECT_EQ(whole_period(scratch.read("11059/completeness.csv")).hours, c.days * 24);
  }
}

// The lines of `text`, each without its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// Damaged copies of a one-week 24142 run: AERMOD 21112 stops on each with a fatal error, and
// --check FAILs each, naming the place.
TEST(AermodAermetRealClient, StopsWhereTheCheckFails) {
  if (aermod_executable().empty()) GTEST_SKIP() << aermod_missing_text();
  if (aermet_executable("24142").empty()) GTEST_SKIP() << aermet_missing_text("24142");
  Scratch scratch;
  ASSERT_NO_FATAL_FAILURE(run_example(scratch, "24142"));
  const std::vector<std::string> sfc = lines_of(scratch.read("24142/aermet.sfc"));
  const std::vector<std::string> pfl = lines_of(scratch.read("24142/aermet.pfl"));
  ASSERT_EQ(pfl.size(), 168u);  // one level an hour
  ASSERT_EQ(platform::make_folder(scratch.path("bad")), 0);
  struct Case {
    const char* what;
    std::vector<std::string> sfc, pfl;
    const char* said;
  };
  std::vector<Case> cases;
  std::vector<std::string> swapped = pfl;
  std::swap_ranges(swapped.begin() + 10, swapped.begin() + 15, swapped.begin() + 15);
  cases.push_back({"swapped .PFL hours", sfc, swapped,
                   "  FAIL: line 11 of aermet.pfl is hour 2015-03-02 16 where the .SFC has hour "
                   "2015-03-02 11"});
  std::vector<std::string> garbage = pfl;
  garbage.insert(garbage.begin() + 30, "garbage line");
  cases.push_back({"a garbage .PFL line", sfc, garbage,
                   "  FAIL: line 31 of aermet.pfl is not a line AERMOD can read"});
  std::vector<std::string> cut = pfl;
  cut[40].resize(13);
  cases.push_back(
      {"a .PFL line cut", sfc, cut, "  FAIL: line 41 of aermet.pfl is not a line AERMOD can read"});
  for (const char* word : {"abc", "0x10"}) {
    std::vector<std::string> worded = sfc;
    worded[50].replace(worded[50].find("  1.00   1.00") + 2, 4, word);
    cases.push_back(
        {word, worded, pfl, "  FAIL: line 51 of aermet.sfc is not a line AERMOD can read"});
  }
  for (const char* version : {"VERSION: 99999", "              "}) {
    std::vector<std::string> headed = sfc;
    headed[0].replace(headed[0].find("VERSION: 24142"), 14, version);
    cases.push_back({version, headed, pfl, "FAIL: "});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scratch.write("bad/aermet.sfc", joined(c.sfc));
    scratch.write("bad/aermet.pfl", joined(c.pfl));
    const RunResult r = run_aermet_program({"--check", "bad"}, scratch.dir());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    const AermodTotals t = run_aermod(scratch.path("bad"), "aermet.sfc", "aermet.pfl", kElevation);
    EXPECT_GT(t.fatal_errors, 0) << t.messages;
  }
}

}  // namespace
}  // namespace korvadelin::aermet::testing
