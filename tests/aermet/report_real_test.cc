// The reviewer's page after a run through AERMET 24142 on a generated two-year set with known
// holes: its quarters, missing hours by cause, wind classes and checksums against counts made here
// from the .SFC and the files themselves, and its missing hours against AERMOD's own count.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "aermod_support.h"
#include "qa/sha256.h"
#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

const Station kStation{46750, 23.5, 120.25, 31.6, 8};

// The text of each cell (tags left out) of each body row of the table marked `marker`.
std::vector<std::vector<std::string>> table_rows(const std::string& page,
                                                 const std::string& marker) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t start = page.find("data-table=\"" + marker + "\"");
  if (start == std::string::npos) return rows;
  const std::size_t body = page.find("<tbody>", start);
  const std::size_t end = page.find("</table>", start);
  std::size_t at = body;
  while ((at = page.find("<tr", at)) != std::string::npos && at < end) {
    const std::size_t row_end = page.find("</tr>", at);
    std::vector<std::string> cells;
    std::size_t cell = at;
    while ((cell = page.find("<t", cell + 1)) != std::string::npos && cell < row_end) {
      if (page[cell + 2] != 'd' && page[cell + 2] != 'h') continue;
      const std::size_t open_end = page.find('>', cell);
      const std::size_t close = page.find("</t", open_end);
      std::string text;
      bool in_tag = false;
      for (std::size_t n = open_end + 1; n < close; ++n) {
        if (page[n] == '<') in_tag = true;
        if (!in_tag) text += page[n];
        if (page[n] == '>') in_tag = false;
      }
      cells.push_back(text);
    }
    rows.push_back(cells);
    at = row_end;
  }
  return rows;
}

// Whether AERMOD takes the hour's wind: a calm, or a speed and a direction within its bounds.
bool in_rose(const SfcHour& h) {
  const bool speed = h.wind_speed >= 0.0 && h.wind_speed < 90.0;
  return speed && (h.wind_speed == 0.0 || (h.wind_direction > -9.0 && h.wind_direction <= 900.0));
}

// The hours of the rose whose figure has `id`, as its caption gives them.
std::int64_t rose_hours(const std::string& page, const std::string& id) {
  const std::size_t figure = page.find("id=\"" + id + "\"");
  if (figure == std::string::npos) return -1;
  const std::size_t count = page.find("</span>: ", figure);
  return count == std::string::npos ? -1 : std::stoll(page.substr(count + 9));
}

std::string sha256_of(const std::string& bytes) {
  qa::Sha256 digest;
  digest.update(bytes);
  return digest.hex_digest();
}

// Runs korvadelin-aermet through AERMET 24142 on `files` of the station of `settings`, into
// `scratch`/out.
RunResult run_generated_24142(const GeneratorSettings& settings, const GeneratedFiles& files,
                              Scratch& scratch, int seconds) {
  scratch.write("surface.txt", files.surface);
  scratch.write("upperair.txt", files.upper_air);
  std::vector<std::string> args{"surface.txt", "upperair.txt", "out", "--run",
                                aermet_executable("24142")};
  const std::vector<std::string> position = station_args(settings.station);
  args.insert(args.end(), position.begin(), position.end());
  return run_aermet_program(args, scratch.dir(), seconds);
}

TEST(AermetRealClientReport, PageFiguresMatchIndependentCounts) {
  if (aermet_executable("24142").empty()) GTEST_SKIP() << aermet_missing_text("24142");
  if (aermod_executable().empty()) GTEST_SKIP() << aermod_missing_text();
  GeneratorSettings settings;
  settings.station = kStation;
  settings.days = 730;
  settings.irregular = false;
  settings.holes = true;
  const GeneratedFiles files = generate_station_files(settings);
  Scratch scratch;
  const RunResult r = run_generated_24142(settings, files, scratch, 900);
  ASSERT_TRUE(scratch.exists("out/report.html")) << r.out << r.err;
  EXPECT_NE(r.out.find("Report for the reviewer: out/report.html"), std::string::npos) << r.out;
  const std::string page = scratch.read("out/report.html");
  const std::string sfc = scratch.read("out/aermet.sfc");
  const std::vector<SfcHour> hours = read_sfc(sfc);

  // Quarters: hours, calm and missing as counted here from the .SFC (absent hours are missing).
  std::map<std::string, std::int64_t> calm;
  std::map<std::string, std::int64_t> present;
  std::int64_t valid_wind = 0;
  for (const SfcHour& h : hours) {
    const std::string key =
        std::to_string(2000 + h.year) + " Q" + std::to_string((h.month - 1) / 3 + 1);
    ++present[key];
    if (h.wind_speed == 0.0) ++calm[key];
    if (in_rose(h)) ++valid_wind;
  }
  const std::vector<std::vector<std::string>> quarters = table_rows(page, "quarters");
  ASSERT_EQ(quarters.size(), 9u);  // eight quarters and the whole period
  std::int64_t period_hours = 0;
  for (std::size_t q = 0; q < 8; ++q) {
    SCOPED_TRACE(quarters[q][0]);
    // "2015 Q1 2015 年第 1 季": the English label comes first.
    const std::string label = quarters[q][0].substr(0, 7);
    period_hours += std::stoll(quarters[q][1]);
    EXPECT_EQ(std::stoll(quarters[q][2]), calm[label]);
    EXPECT_LE(std::stoll(quarters[q][1]) - present[label], std::stoll(quarters[q][3]));
  }
  EXPECT_EQ(period_hours, 730 * 24);
  EXPECT_EQ(std::stoll(quarters[8][1]), period_hours);

  // Causes: they add up to the whole period's missing hours and to AERMOD's.
  const std::vector<std::vector<std::string>> causes = table_rows(page, "missing-causes");
  ASSERT_EQ(causes.size(), 7u);
  std::int64_t sum = 0;
  for (std::size_t n = 0; n < 6; ++n) sum += std::stoll(causes[n][1]);
  EXPECT_EQ(sum, std::stoll(causes[6][1]));
  EXPECT_EQ(sum, std::stoll(quarters[8][3]));
  // AERMET writes the three absent days as hours without a wind: none is absent from the .SFC.
  EXPECT_EQ(std::stoll(causes[0][1]), 730 * 24 - static_cast<std::int64_t>(hours.size()));
  EXPECT_GE(std::stoll(causes[1][1]), kAbsentHoleHours);
  EXPECT_GE(std::stoll(causes[2][1]), kTemperatureHoleHours);
  const AermodTotals t = run_aermod(scratch.path("out"), "aermet.sfc", "aermet.pfl", 31.6);
  ASSERT_TRUE(t.ran) << t.messages;
  EXPECT_EQ(t.fatal_errors, 0) << t.messages;
  EXPECT_EQ(t.missing_hours, sum);
  EXPECT_EQ(t.calm_hours, std::stoll(quarters[8][2]));

  // Wind classes: every hour with a valid wind or a calm, shares adding to 100 %.
  const std::vector<std::vector<std::string>> classes = table_rows(page, "wind-classes");
  ASSERT_EQ(classes.size(), 7u);
  std::int64_t rose_hours = 0;
  double shares = 0.0;
  for (const std::vector<std::string>& row : classes) {
    rose_hours += std::stoll(row[1]);
    shares += std::stod(row[2]);
  }
  EXPECT_EQ(rose_hours, valid_wind);
  EXPECT_NEAR(shares, 100.0, 0.35);  // seven shares, each rounded to 0.1

  // Checksums and hours of the files, against digests of the bytes read here.
  std::map<std::string, std::vector<std::string>> listed;
  for (const std::vector<std::string>& row : table_rows(page, "files")) listed[row[0]] = row;
  for (const std::string name : {"surface.txt", "upperair.txt"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(listed.count(name), 1u);
    EXPECT_EQ(listed[name][4], sha256_of(scratch.read(name)));
  }
  for (const std::string name :
       {"upperair.fsl", "surface.ext", "aermet.inp", "aermet.sfc", "aermet.pfl"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(listed.count(name), 1u);
    EXPECT_EQ(listed[name][4], sha256_of(scratch.read("out/" + name)));
  }
  EXPECT_EQ(listed["aermet.sfc"][3], std::to_string(hours.size()));
  EXPECT_EQ(listed["surface.txt"][3], std::to_string(files.surface_records));
  for (const char* chart :
       {"wind-rose", "completeness-month", "mixing-height-hour", "stability-hour"}) {
    EXPECT_NE(page.find(std::string("data-chart=\"") + chart + '"'), std::string::npos) << chart;
  }
}

// The seasonal roses take AERMET 24142's months of each season for the station's hemisphere,
// after the run and after --check of its folder alike; the holes of January make a rose that took
// the other hemisphere's months differ.
TEST(AermetRealClientReport, SeasonRosesFollowTheHemisphere) {
  if (aermet_executable("24142").empty()) GTEST_SKIP() << aermet_missing_text("24142");
  // AERMET 24142's season of each month (1 winter to 4 autumn), north and south.
  constexpr std::array<int, 12> kNorth{1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};
  constexpr std::array<int, 12> kSouth{3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2, 3};
  constexpr std::array<const char*, 4> kIds{"wind-rose-winter", "wind-rose-spring",
                                            "wind-rose-summer", "wind-rose-autumn"};
  struct Case {
    const char* name;
    Station station;
    const std::array<int, 12>* seasons;
  };
  for (const Case& c : {Case{"north, UTC+8", kStation, &kNorth},
                        Case{"south, UTC+10", {94767, -33.95, 151.18, 6.0, 10}, &kSouth}}) {
    SCOPED_TRACE(c.name);
    GeneratorSettings settings;
    settings.station = c.station;
    settings.irregular = false;
    settings.holes = true;
    Scratch scratch;
    const RunResult r =
        run_generated_24142(settings, generate_station_files(settings), scratch, 600);
    ASSERT_TRUE(scratch.exists("out/aermet.sfc")) << r.out << r.err;
    std::array<std::int64_t, 4> expected{};
    for (const SfcHour& h : read_sfc(scratch.read("out/aermet.sfc"))) {
      if (in_rose(h))
        ++expected[static_cast<std::size_t>((*c.seasons)[static_cast<std::size_t>(h.month - 1)] -
                                            1)];
    }
    const std::string after_run = scratch.read("out/report.html");
    const RunResult check = run_aermet_program({"--check", "out"}, scratch.dir(), 120);
    const std::string after_check = scratch.read("out/report.html");
    for (std::size_t s = 0; s < kIds.size(); ++s) {
      SCOPED_TRACE(kIds[s]);
      EXPECT_EQ(rose_hours(after_run, kIds[s]), expected[s]);
      EXPECT_EQ(rose_hours(after_check, kIds[s]), expected[s]) << check.out;
    }
  }
}

}  // namespace
}  // namespace korvadelin::aermet::testing
