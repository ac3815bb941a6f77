// Real-client tests of what korvadelin-aermet gives AERMET beside the hours: directions as
// observed over a year, a failed rerun, the site characteristics by month and sector, the release
// the program names, and site tables with holes refused.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "aermet/site_characteristics.h"
#include "real_client.h"
#include "station_generator.h"
#include "support.h"

namespace korvadelin::aermet::testing {
namespace {

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

// Directions as observed: over a generated year the .SFC's directions differ from the input's by
// less than half a degree on average (the converter's truncation to tens turned them by -4.5).
TEST_P(AermetRealClient, TheWindRoseIsNotTurned) {
  GeneratorSettings settings;
  settings.station = {46750, 23.5, 120.25, 31.6, 8};
  settings.year = 2019;
  settings.irregular = false;
  const GeneratedFiles files = generate(settings, "rose");
  run(scratch_.path("rose-sf.txt"), scratch_.path("rose-ua.txt"), "out",
      station_args(settings.station));
  const std::vector<std::string> input = lines_of(files.surface);
  const std::vector<SfcHour> hours = sfc("out");
  ASSERT_EQ(hours.size(), input.size());
  double sum = 0.0;
  int n = 0;
  for (std::size_t k = 0; k < input.size(); ++k) {
    const SfcHour& h = hours[k];
    if (h.wind_speed <= 0.0 || h.wind_direction > 360.0) continue;
    double turn = h.wind_direction - surface_value(input[k], 9);
    if (turn > 180.0) turn -= 360.0;
    if (turn < -180.0) turn += 360.0;
    sum += turn;
    ++n;
  }
  ASSERT_GT(n, 8000);
  EXPECT_LT(std::fabs(sum / n), 0.5) << sum / n;
}

// A failed run over an earlier good one: the verdict is this run's, never the earlier run's
// .SFC. The earlier run's outputs are gone, so nothing of it can be taken for this run's.
TEST_P(AermetRealClient, AFailedRerunIsNotTheEarlierSuccess) {
#ifdef _WIN32
  GTEST_SKIP() << "the failing stand-in for AERMET here is /bin/false";
#endif
  const std::vector<std::string> station = station_args({46750, 23.5, 120.25, 31.6, 8});
  run(kExamples + "surface.txt", kExamples + "upperair.txt", "out", station);
  ASSERT_TRUE(scratch_.exists("out/" + route_.surface_output));
  const std::vector<std::string> surface =
      lines_of(korvadelin::testing::read_file(kExamples + "surface.txt"));
  std::string half;
  for (std::size_t n = 0; n < 48; ++n) half += surface[n] + "\n";
  scratch_.write("half.txt", half);
  std::vector<std::string> args{
      "half.txt",  kExamples + "upperair.txt", "out", "--release", GetParam(), "--force", "--run",
      "/bin/false"};
  args.insert(args.end(), station.begin(), station.end());
  const RunResult r = run_aermet_program(args, scratch_.dir());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("AERMET exited with status 1"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("finished successfully"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Written:"), std::string::npos) << r.out;
  EXPECT_FALSE(scratch_.exists("out/" + route_.surface_output));
  EXPECT_FALSE(scratch_.exists("out/" + route_.stages[0].report));
}

// A site characteristics file of `periods` (1, 4 or 12) and `sectors` equal sectors, with values
// that tell period and sector apart in the .SFC's columns (roughness to 4 decimals, Bowen ratio
// to 2, and albedo in steps of 0.05, wider than the sun's raising of it at noon).
struct SiteValues {
  double albedo, bowen, roughness;
};
SiteValues site_values(int period, int sector) {
  return {0.05 + 0.05 * period, 0.1 * sector + 0.01 * period, 0.01 * sector + 0.0001 * period};
}
std::string site_file(const char* frequency, int periods, int sectors) {
  std::ostringstream text;
  text << "** made for the test\n   FREQ_SECT  " << frequency << "  " << sectors << "\n";
  const int width = 360 / sectors;
  for (int s = 1; s <= sectors; ++s) {
    text << "   SECTOR  " << s << "  " << (s - 1) * width << "  " << s * width << "\n";
  }
  for (int p = 1; p <= periods; ++p) {
    for (int s = 1; s <= sectors; ++s) {
      const SiteValues v = site_values(p, s);
      text << "   SITE_CHAR  " << p << "  " << s << "  " << v.albedo << "  " << v.bowen << "  "
           << v.roughness << "\n";
    }
  }
  return text.str();
}

// One .SFC line's month, wind direction, roughness, Bowen ratio and albedo.
struct SfcSite {
  int month = 0;
  double direction = 0, roughness = 0, bowen = 0, albedo = 0, speed = 0;
  int hour = 0;
};
std::vector<SfcSite> sfc_site_columns(const std::string& text) {
  std::vector<SfcSite> hours;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::vector<double> v;
    for (double x; f >> x && v.size() < 17;) v.push_back(x);
    if (v.size() < 17) continue;
    hours.push_back(
        {static_cast<int>(v[1]), v[16], v[12], v[13], v[14], v[15], static_cast<int>(v[4])});
  }
  return hours;
}

// Site characteristics by month and season: every hour of the .SFC carries the values of its
// month (or season, by the station's hemisphere) for the sector its wind comes from.
TEST_P(AermetRealClient, SiteCharacteristicsFollowMonthAndSector) {
  const struct {
    const char* what;
    Station station;
    const char* frequency;
    int periods, sectors;
  } cases[] = {
      {"monthly, twelve sectors, north", {46750, 23.5, 120.25, 31.6, 8}, "MONTHLY", 12, 12},
      {"seasonal, four sectors, south", {94767, -33.95, 151.18, 6.0, 10}, "SEASONAL", 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GeneratorSettings settings;
    settings.station = c.station;
    settings.year = 2019;
    settings.days = 365;
    settings.irregular = false;
    const std::string name = std::to_string(c.station.number);
    generate(settings, name);
    scratch_.write(name + "-site.txt", site_file(c.frequency, c.periods, c.sectors));
    std::vector<std::string> args = position_args(c.station);
    args.insert(args.end(), {"--site-char", scratch_.path(name + "-site.txt")});
    run(scratch_.path(name + "-sf.txt"), scratch_.path(name + "-ua.txt"), name, args);
    const bool southern = c.station.latitude < 0;
    const double width = 360.0 / c.sectors;
    int checked = 0, albedos = 0;
    for (const SfcSite& h : sfc_site_columns(scratch_.read(name + "/" + route_.surface_output))) {
      // Hours whose wind is well inside a sector: AERMET takes a sector's start and not its end.
      const double into = std::fmod(h.direction, width);
      if (h.speed <= 0.0 || h.direction > 360.0 || into < 3.0 || into > width - 3.0) continue;
      const int sector = static_cast<int>(h.direction / width) % c.sectors + 1;
      const int period = c.periods == 12 ? h.month : season_of_month(h.month, southern);
      const SiteValues v = site_values(period, sector);
      SCOPED_TRACE("month " + std::to_string(h.month) + ", " + std::to_string(h.direction) +
                   " degrees");
      EXPECT_NEAR(h.roughness, v.roughness, 0.00005);
      EXPECT_NEAR(h.bowen, v.bowen, 0.005);
      ++checked;
      // The albedo of an hour follows the sun: near noon AERMET raises the table's by up to
      // 0.04 in a southern winter, and never lowers it.
      if (h.hour == 12 || h.hour == 13) {
        EXPECT_GE(h.albedo, v.albedo - 0.005);
        EXPECT_LE(h.albedo, v.albedo + 0.04);
        ++albedos;
      }
    }
    EXPECT_GT(checked, 4000);
    EXPECT_GT(albedos, 300);
  }
}

// Without --release, the program's own release picks the route.
TEST_P(AermetRealClient, TheProgramNamesItsRelease) {
  std::vector<std::string> args{kExamples + "surface.txt", kExamples + "upperair.txt", "out",
                                "--run", executable_};
  const std::vector<std::string> station = station_args({46750, 23.5, 120.25, 31.6, 8});
  args.insert(args.end(), station.begin(), station.end());
  const RunResult r = run_aermet_program(args, scratch_.dir());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("AERMET's release, as the program names it: " + GetParam() + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(scratch_.exists("out/" + route_.stages[0].control_file));
  EXPECT_TRUE(scratch_.exists("out/" + route_.surface_output));
}

// A table with a gap between its sectors and one without a month are refused, with their lines,
// before anything is written.
TEST_P(AermetRealClient, SiteTablesWithHolesAreRefused) {
  std::string gap = site_file("ANNUAL", 1, 4);
  gap.replace(gap.find("SECTOR  2  90"), 13, "SECTOR  2  95");
  std::string month = site_file("MONTHLY", 12, 2);
  month.erase(month.find("   SITE_CHAR  7  1"),
              month.find("   SITE_CHAR  7  2") - month.find("   SITE_CHAR  7  1"));
  const struct {
    const char* what;
    std::string text;
    const char* said;
  } cases[] = {
      {"gap", gap, "gap.txt:3: sector 1 ends at 90 but the next sector starts at 95: a gap"},
      {"month", month, "month.txt:2: month 7 has no SITE_CHAR line for sector 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_.write(std::string(c.what) + ".txt", c.text);
    std::vector<std::string> args{kExamples + "surface.txt",
                                  kExamples + "upperair.txt",
                                  "out",
                                  "--release",
                                  GetParam(),
                                  "--run",
                                  executable_,
                                  "--site-char",
                                  std::string(c.what) + ".txt"};
    const std::vector<std::string> position = position_args({46750, 23.5, 120.25, 31.6, 8});
    args.insert(args.end(), position.begin(), position.end());
    const RunResult r = run_aermet_program(args, scratch_.dir());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_FALSE(scratch_.exists("out/" + route_.stages[0].control_file));
  }
}

}  // namespace
}  // namespace korvadelin::aermet::testing
