// Runs of the built korvadelin-qa: its counts against what the converter writes for the same
// inputs, exit statuses, the converter's diagnostics, the audit log parsed back and the report's
// self-containment.
#include "qa/qa_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <charconv>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "qa/audit_log.h"
#include "qa/surface_check.h"
#include "records/field_input.h"
#include "run_qa.h"
#include "support/allocation_limit.h"
#include "support/scratch.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

using korvadelin::testing::find_program;
using korvadelin::testing::read_file;
using korvadelin::testing::run_program;
using korvadelin::testing::RunResult;
using korvadelin::testing::Scratch;
using korvadelin::testing::summary_value;
using testing::run_qa;
using testing::valid_hour_line;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

// Surface hours with every kind of awkward line: CR LF, a short line, a comma, a gap, a blank
// line, invalid values and no final LF.
std::string awkward_surface() {
  std::string out;
  out += valid_hour_line("2015010501") + "\n";
  out += valid_hour_line("2015010502", {{3, -999.0}, {8, 0.0}}) + "\r\n";
  out += valid_hour_line("2015010503", {{8, 0.0}, {9, -999.0}}).substr(0, 80) + "\n";
  std::string comma = valid_hour_line("2015010506", {{1, 1099.9}});
  comma[20] = ',';
  out += comma + "\n";
  out += "\n";
  out += valid_hour_line("2015010507", {{14, 25.4}, {28, 30.0}, {29, 11.0}, {6, 0}}) + "\n";
  out += valid_hour_line("2015010507", {{18, -0.1}, {4, -999.0}, {5, -999.0}, {2, 799.9}});
  return out;
}

std::string upper_air_line(const char* text) { return std::string(text) + "\n"; }

// Two soundings and an open one: a dropped level, codes, a calm, a comma, CR LF, and a lone CR
// that makes two records of line 8.
std::string awkward_upper_air() {
  std::string out;
  out += upper_air_line(" 46692 2015010500    1013.0     0  17.9  14.9 200   0.0");
  out += upper_air_line(" 46692 2015010500     977.5   295  16.1 -99.9 205   3.6");
  out += " 46692 2015010500     943.3   580  44.2  10.2 410   4.2\r\n";
  out += upper_air_line(" 46692 2015010500     910.3   865  12.4   7.9 215   4.8");
  out += upper_air_line(" 46692 2015010500     496.8  5710 -19.1 -32.1 300  15.0");
  out += upper_air_line(" 46692 2015010500     479.4  5995 -21.0 -34.5 305  15.6");
  out += upper_air_line(" 46692 2015010512    1013.0    10 17.9,14.9 200   3.0");
  out += " 46692 2015010512     977.5   295  16.1  12.6 205\r";
  out += upper_air_line(" 46692 2015010512     943.3   580  14.2  10.2 210  60.0");
  out += upper_air_line(" 46692 2015010512     446.4  6565 -24.7 -39.2 315  16.8");
  out += upper_air_line(" 46692 2015010600    1012.0    12  17.0  14.0 200   3.0");
  out += upper_air_line(" 46692 2015010600     970.0   300  16.0  12.0 205   3.6");
  return out;
}

int count_value(const std::string& summary, const std::string& key) {
  return std::stoi(summary_value(summary, key));
}

// What the converter wrote, counted from its two output files.
struct Written {
  int hours = 0;
  int soundings = 0;
  int levels = 0;
  std::map<std::string, int> codes;  // "level pressure 99999", "line1 item6 99999", ...
};

int column(const std::string& line, std::size_t first, std::size_t width) {
  return line.size() < first - 1 + width ? -1 : std::stoi(line.substr(first - 1, width));
}

Written count_written(const std::string& surface, const std::string& upper_air) {
  Written written;
  std::istringstream sf(surface);
  std::string line1;
  std::string line2;
  while (std::getline(sf, line1) && std::getline(sf, line2)) {
    ++written.hours;
    written.codes["line1.item6"] += column(line1, 17, 5) == 99999;
    written.codes["line1.item7"] += column(line1, 23, 5) == 99999;
    written.codes["line1.item8"] += column(line1, 29, 5) == 999;
    written.codes["line2.item10"] += column(line2, 64, 5) == 999;
    written.codes["line2.item11"] += column(line2, 70, 5) == 999;
    written.codes["line2.item12"] += column(line2, 76, 5) == 999;
  }
  std::istringstream up(upper_air);
  std::string line;
  int header = 0;
  while (std::getline(up, line)) {
    const int type = column(line, 1, 7);
    if (type == 254) {
      ++written.soundings;
      header = 3;
      continue;
    }
    if (header > 0) {
      --header;
      continue;
    }
    ++written.levels;
    written.codes["pressure"] += column(line, 8, 7) == 99999;
    written.codes["height"] += column(line, 15, 7) == 99999;
    written.codes["temperature"] += column(line, 22, 7) == 99999;
    written.codes["wind direction"] += column(line, 36, 7) == 999;
    written.codes["wind speed"] += column(line, 43, 7) == 9990;
  }
  return written;
}

TEST(QaRun, CountsWhatTheConverterWrites) {
  struct Case {
    const char* what;
    std::string surface;
    std::string upper_air;
  };
  std::string crlf_surface;
  for (char c : read_file(kExamples + "surface.txt")) {
    if (c == '\n') crlf_surface += '\r';
    crlf_surface += c;
  }
  const Case cases[] = {
      {"the bundled example", read_file(kExamples + "surface.txt"),
       read_file(kExamples + "upperair.txt")},
      {"CR LF lines", crlf_surface, read_file(kExamples + "upperair.txt")},
      {"awkward lines", awkward_surface(), awkward_upper_air()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    scratch.write("sf.txt", c.surface);
    scratch.write("up.txt", c.upper_air);
    const RunResult converted =
        scratch.run({"sf.txt", "up.txt", "sf.out", "up.out", "23.5", "120.25", "31.6"});
    ASSERT_EQ(converted.status, 0) << converted.err;
    const RunResult checked = run_qa({"sf.txt", "up.txt"}, scratch.dir());
    ASSERT_LE(checked.status, 1) << checked.err;
    const std::string& summary = checked.out;
    const Written written = count_written(scratch.read("sf.out"), scratch.read("up.out"));

    EXPECT_EQ(count_value(summary, "surface hours written"), written.hours);
    EXPECT_EQ(count_value(summary, "upper-air soundings written"), written.soundings);
    EXPECT_EQ(count_value(summary, "upper-air levels written"), written.levels);
    for (const char* item : {"pressure", "height", "temperature", "wind speed"}) {
      EXPECT_EQ(count_value(summary, std::string("upper-air replaced ") + item),
                written.codes.at(item))
          << item;
    }
    EXPECT_EQ(
        count_value(summary, "upper-air replaced wind direction") +
            count_value(summary, "upper-air wind direction missing for an invalid wind speed"),
        written.codes.at("wind direction"));
    // Codes that no valid value shares: every one written is a replacement.
    EXPECT_EQ(count_value(summary, "surface replaced line1.item6 (value 2, sea-level pressure)"),
              written.codes.at("line1.item6"));
    EXPECT_EQ(count_value(summary, "surface replaced line1.item7 (value 1, station pressure)"),
              written.codes.at("line1.item7"));
    EXPECT_EQ(count_value(summary, "surface replaced line1.item8 (value 28, ceiling height)"),
              written.codes.at("line1.item8"));
    EXPECT_EQ(count_value(summary, "surface replaced line2.item10 (value 6, relative humidity)"),
              written.codes.at("line2.item10"));
    EXPECT_EQ(count_value(summary,
                          "surface carried but still 999 line2.item11 (value 9, wind direction)"),
              written.codes.at("line2.item11"));
    EXPECT_EQ(
        count_value(summary, "surface carried but still 999 line2.item12 (value 8, wind speed)"),
        written.codes.at("line2.item12"));
  }
}

TEST(QaRun, CountsTheAwkwardInputsExactly) {
  Scratch scratch;
  scratch.write("sf.txt", awkward_surface());
  scratch.write("up.txt", awkward_upper_air());
  const RunResult result = run_qa({"sf.txt", "up.txt"}, scratch.dir());
  ASSERT_EQ(result.status, 1) << result.err;  // 4 of 7 hours with a valid temperature
  const std::pair<const char*, const char*> facts[] = {
      {"surface records read", "7"},
      {"surface hours with an invalid date", "1"},  // the blank line
      {"surface gaps", "1"},
      {"surface missing hours", "2"},
      {"surface duplicate hours", "1"},
      // Two calms, the line shifted by its comma and the blank line.
      {"surface calm hours in the input (speed 0.0)", "4"},
      {"surface replaced line2.item7 (value 3, dry-bulb temperature)", "1"},
      {"surface 2015-Q1 valid temperature", "57.1 % (4 hours)"},
      {"upper-air records read", "12"},  // the lone CR makes two records of line 8
      {"upper-air soundings written", "2"},
      {"upper-air levels written", "6"},
      {"upper-air levels dropped for an invalid dew point", "1"},
      {"upper-air records ignored outside soundings", "1"},
      {"upper-air records closing a sounding", "2"},
      {"upper-air open sounding discarded at the end", "yes, 2 levels from line 10"},
      {"upper-air replaced height", "1"},
      {"upper-air replaced temperature", "1"},
      {"upper-air replaced wind direction", "1"},
      {"upper-air replaced wind speed", "3"},
      {"upper-air wind direction missing for an invalid wind speed", "3"},
      {"upper-air soundings with a missing surface height", "1"},
      {"upper-air first sounding surface pressure", "1013.0 hPa"},
  };
  for (const auto& [key, value] : facts) EXPECT_EQ(summary_value(result.out, key), value) << key;
}

TEST(QaRun, ExitsWithTheVerdict) {
  struct Case {
    const char* what;
    std::string surface;
    std::string upper_air;
    int status;
    const char* result;
  };
  const std::string example_surface = read_file(kExamples + "surface.txt");
  const std::string example_upper_air = read_file(kExamples + "upperair.txt");
  const Case cases[] = {
      {"the bundled example", example_surface, example_upper_air, 0, "result: PASS\n"},
      {"a duplicate hour", example_surface + example_surface.substr(0, 340), example_upper_air, 0,
       "result: WARN\n"},
      {"no sounding", example_surface, "", 1, "result: FAIL\n"},
      {"no hour", "", example_upper_air, 1, "result: FAIL\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    scratch.write("sf.txt", c.surface);
    scratch.write("up.txt", c.upper_air);
    const RunResult result = run_qa({"sf.txt", "up.txt"}, scratch.dir());
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.out.ends_with(c.result)) << result.out;
    EXPECT_EQ(result.err, "");
  }
}

TEST(QaRun, FailsOnAnUnreadableFileWithTheConvertersDiagnostics) {
  const std::string good_surface = valid_hour_line("2015010501") + "\n";
  const std::string good_upper_air = awkward_upper_air();
  struct Case {
    const char* what;
    std::string surface_name;
    std::string upper_air_name;
  };
  const Case cases[] = {
      {"a missing surface file", "missing.txt", "up.txt"},
      {"a missing upper-air file", "sf.txt", "missing.txt"},
      {"a directory", "sf.txt", "dir"},
      {"the same file twice", "sf.txt", "sf.txt"},
      {"a bad field in the upper-air file", "sf.txt", "bad-up.txt"},
      {"a bad field in the surface file", "bad-sf.txt", "up.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    scratch.write("sf.txt", good_surface);
    scratch.write("up.txt", good_upper_air);
    scratch.write("bad-up.txt", good_upper_air + " 4669x 2015010500    1013.0\n");
    scratch.write("bad-sf.txt", good_surface + "  46692201501050x\n");
    ::mkdir(scratch.path("dir").c_str(), 0777);
    const RunResult converted = scratch.run(
        {c.surface_name, c.upper_air_name, "sf.out", "up.out", "23.5", "120.25", "31.6"});
    const RunResult checked = run_qa({c.surface_name, c.upper_air_name}, scratch.dir());
    EXPECT_EQ(converted.status, 2);
    EXPECT_EQ(checked.status, 2);
    // The converter's two lines, then what the shape of the lines read so far suggests.
    EXPECT_TRUE(checked.err.starts_with(converted.err)) << checked.err;
    std::istringstream hints(checked.err.substr(converted.err.size()));
    for (std::string hint; std::getline(hints, hint);) {
      EXPECT_TRUE(hint.starts_with("korvadelin-qa: the ")) << hint;
    }
    EXPECT_NE(checked.err, "");
    EXPECT_EQ(checked.out, "");
  }
}

TEST(QaRun, RefusesWhatItCannotDo) {
  Scratch scratch;
  const std::string surface = valid_hour_line("2015010501") + "\n";
  scratch.write("sf.txt", surface);
  scratch.write("up.txt", awkward_upper_air());
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"sf.txt"}, "korvadelin-qa: expected two input files, got 1\n"},
      {{"sf.txt", "up.txt", "--colour"}, "korvadelin-qa: unknown option --colour\n"},
      {{"sf.txt", "up.txt", "--report"}, "korvadelin-qa: option --report needs a file name\n"},
      {{"sf.txt", "up.txt", "--audit", "sf.txt"},
       "korvadelin-qa: 'sf.txt' is one of the input files or the audit log\n"},
      {{"sf.txt", "up.txt", "--report=up.txt"},
       "korvadelin-qa: 'up.txt' is one of the input files or the audit log\n"},
      {{"sf.txt", "up.txt", "--audit", "out", "--report", "./out"},
       "korvadelin-qa: './out' is one of the input files or the audit log\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const RunResult result = run_qa(c.args, scratch.dir());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  }
  EXPECT_EQ(scratch.read("sf.txt"), surface);
  EXPECT_EQ(scratch.read("up.txt"), awkward_upper_air());
  const RunResult help = run_qa({"--help"}, scratch.dir());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: korvadelin-qa file_sf file_up")) << help.out;
}

// RFC 4180 fields and records: quoted fields may hold commas, quotes and line ends.
std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        field += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
      ++k;
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && row.empty()) << "text after the last CRLF";
  return rows;
}

// The descriptor digits of each audited item: integers give -1.
int digits_of(bool surface_file, const std::string& item) {
  if (surface_file) {
    for (const SurfaceItem& surface : kSurfaceItems) {
      if (item == surface.meaning) return surface.value() == 6 ? 0 : 1;
    }
  }
  return item == "height" || item == "wind direction" ? -1 : 1;
}

TEST(QaRun, WritesAnAuditLogThatReadsBack) {
  Scratch scratch;
  const std::string surface_name = "sf,\"odd\".txt";
  scratch.write(surface_name, awkward_surface());
  scratch.write("up.txt", awkward_upper_air());
  const RunResult result =
      run_qa({surface_name, "up.txt", "--audit", "audit.csv", "--audit-outside"}, scratch.dir());
  ASSERT_LE(result.status, 1) << result.err;
  const std::string text = scratch.read("audit.csv");
  ASSERT_TRUE(text.starts_with(kAuditHeader));
  std::vector<std::vector<std::string>> rows = parse_csv(text);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"file", "line", "date", "hour", "item", "raw",
                                               "read", "written", "reason"}));

  // One row per replaced, carried, dropped or outside value, as the summary counts them.
  int expected_rows = 1;  // the discarded sounding
  std::istringstream summary(result.out);
  std::string line;
  for (const char* prefix :
       {"surface replaced ", "surface invalid and carried ", "upper-air replaced ",
        "upper-air wind direction missing", "upper-air levels dropped", "upper-air records ignored",
        "upper-air records closing"}) {
    std::istringstream lines(result.out);
    while (std::getline(lines, line)) {
      if (line.starts_with(prefix)) expected_rows += std::stoi(line.substr(line.rfind(' ') + 1));
    }
  }
  // The last rows tell where the log comes from: the program, the time, each input's size and
  // digest.
  std::vector<std::vector<std::string>> provenance;
  while (rows.size() > 1 && rows.back()[8] == "provenance") {
    provenance.insert(provenance.begin(), rows.back());
    rows.pop_back();
  }
  ASSERT_EQ(provenance.size(), 6u);
  EXPECT_EQ(provenance[0][4], "program");
  EXPECT_EQ(provenance[2][0], surface_name);
  EXPECT_EQ(provenance[2][4], "bytes");
  EXPECT_EQ(provenance[2][5], std::to_string(awkward_surface().size()));
  EXPECT_EQ(provenance[5][4], "sha256");
  EXPECT_EQ(provenance[5][5].size(), 64u);
  EXPECT_EQ(static_cast<int>(rows.size()) - 1, expected_rows);

  const std::vector<std::string> reasons = {
      std::string(kReasonOutOfRange),      std::string(kReasonSpeedInvalid),
      std::string(kReasonDewPointDropped), std::string(kReasonCarried),
      std::string(kReasonOutsideSounding), std::string(kReasonOpenAtEnd)};
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const std::vector<std::string>& row = rows[k];
    SCOPED_TRACE(::testing::PrintToString(row));
    ASSERT_EQ(row.size(), 9u);
    EXPECT_TRUE(row[0] == surface_name || row[0] == "up.txt");
    EXPECT_NE(std::find(reasons.begin(), reasons.end(), row[8]), reasons.end());
    EXPECT_GT(std::stoi(row[1]), 0);
    if (row[4] == "sounding") continue;
    // The raw text is what the value was read from.
    const int digits = digits_of(row[0] == surface_name, row[4]);
    const std::string reread = digits < 0 ? show_read(read_integer_field(row[5]))
                                          : show_read(read_fixed_field(row[5], digits));
    EXPECT_EQ(reread, row[6]);
  }

  const auto has_row = [&](std::vector<std::string> wanted) {
    return std::find(rows.begin(), rows.end(), wanted) != rows.end();
  };
  EXPECT_TRUE(has_row({surface_name, "2", "2015-01-05", "02", "dry-bulb temperature", " -999.0",
                       "-999", "999", "out of range"}));
  EXPECT_TRUE(has_row({surface_name, "2", "2015-01-05", "02", "wind speed", "    0.0", "0", "34",
                       "carried from the previous hour"}));
  EXPECT_TRUE(has_row({"up.txt", "2", "2015-01-05", "00", "dew point", " -99.9", "-99.9", "",
                       "invalid dew point, level dropped"}));
  EXPECT_TRUE(has_row({"up.txt", "1", "2015-01-05", "00", "wind direction", " 200", "200", "999",
                       "wind speed invalid"}));
  // The record after the lone CR starts on the same line.
  EXPECT_TRUE(
      has_row({"up.txt", "8", "2015-01-05", "12", "wind speed", "", "0", "9990", "out of range"}));
  EXPECT_TRUE(has_row(
      {"up.txt", "8", "2015-01-05", "12", "wind speed", "  60.0", "60", "9990", "out of range"}));
  EXPECT_TRUE(has_row({"up.txt", "10", "2015-01-06", "00", "sounding", "", "2 levels", "",
                       "open at the end of the file, not written"}));
}

TEST(QaRun, WritesASelfContainedReport) {
  Scratch scratch;
  const RunResult result =
      run_qa({kExamples + "surface.txt", kExamples + "upperair.txt", "--report", "report.html"},
             scratch.dir());
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string html = scratch.read("report.html");
  ASSERT_TRUE(html.starts_with("<!DOCTYPE html>"));
  // Nothing is fetched and nothing runs.
  for (const char* banned : {"<script", "http:", "https:", "url(", "@import", "<link",
                             "src=", "<iframe", "<object", "<img"}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  // The charts, with their axis labels in English and Traditional Chinese.
  for (const char* part :
       {"id=\"wind-rose\"", "id=\"series-temperature\"", "id=\"series-pressure\"",
        "id=\"series-wind-speed\"", "class=\"chart calendar\"", "class=\"chart profile\"",
        "id=\"summary\"", "id=\"notes\"", "Wind rose", "風花圖",
        "Dry-bulb temperature 乾球溫度 (°C)", "Station pressure 測站氣壓 (hPa)",
        "Wind speed 風速 (m/s)", "Time 時間", "Temperature 溫度 (°C)", "Height 高度 (m)",
        "Day of the month 日", ">PASS<"}) {
    EXPECT_NE(html.find(part), std::string::npos) << part;
  }
  std::size_t sectors = 0;
  for (std::size_t at = html.find("class=\"sector\""); at != std::string::npos;
       at = html.find("class=\"sector\"", at + 1)) {
    ++sectors;
  }
  EXPECT_GE(sectors, 16u);
}

// Each input is read once, so a named pipe or a process substitution gives the summary of the
// file it carries.
// The summary without the time of the check, which two runs need not share.
std::string without_time(std::string summary) {
  const std::size_t at = summary.find("checked at: ");
  if (at != std::string::npos) summary.erase(at, summary.find('\n', at) + 1 - at);
  return summary;
}

TEST(QaRun, LeavesRecordsOutsideTheSoundingsOutOfTheAuditLogUnlessAsked) {
  Scratch scratch;
  scratch.write("sf.txt", awkward_surface());
  scratch.write("up.txt", awkward_upper_air());
  for (const bool outside : {false, true}) {
    std::vector<std::string> arguments = {"sf.txt", "up.txt", "--audit", "audit.csv"};
    if (outside) arguments.push_back("--audit-outside");
    ASSERT_LE(run_qa(arguments, scratch.dir()).status, 1);
    const std::string text = scratch.read("audit.csv");
    EXPECT_EQ(text.find(kReasonOutsideSounding) != std::string::npos, outside);
  }
}

TEST(QaRun, ReadsPipesAsItReadsFiles) {
  const std::string surface =
      valid_hour_line("2015010501") + "\n" + valid_hour_line("2015010502") + "\n";
  Scratch files;
  files.write("sf.txt", surface);
  files.write("up.txt", awkward_upper_air());
  const RunResult expected = run_qa({"sf.txt", "up.txt"}, files.dir());
  ASSERT_NE(expected.out, "");

  Scratch pipes;
  pipes.write("sf.data", surface);
  pipes.write("up.data", awkward_upper_air());
  ::mkfifo(pipes.path("sf.txt").c_str(), 0666);
  ::mkfifo(pipes.path("up.txt").c_str(), 0666);
  const std::string bash = find_program({"bash"});
  ASSERT_NE(bash, "");
  const RunResult from_fifos =
      run_program(bash,
                  {"-c", "cat sf.data >sf.txt & cat up.data >up.txt & exec \"$0\" sf.txt up.txt",
                   KORVADELIN_QA_BINARY},
                  pipes.dir());
  EXPECT_EQ(from_fifos.status, expected.status);
  EXPECT_EQ(without_time(from_fifos.out), without_time(expected.out));
  EXPECT_EQ(from_fifos.err, expected.err);

  // The upper-air input from a process substitution, as descriptor 3.
  const RunResult substituted = run_program(
      bash, {"-c", "exec \"$0\" sf.data /dev/fd/3 3< <(cat up.data)", KORVADELIN_QA_BINARY},
      pipes.dir());
  std::string out = substituted.out;
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"/dev/fd/3", "up.txt"}, {"sf.data", "sf.txt"}}) {
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at)) {
      out.replace(at, from.size(), to);
    }
  }
  EXPECT_EQ(substituted.status, expected.status);
  EXPECT_EQ(without_time(out), without_time(expected.out));
}

// Every allocation of a run made to fail in turn, the reporting of a failure included: the run
// ends as it does with memory to spare, or with the fixed exhaustion report and status 2. The
// first day of the example keeps the runs, one for each allocation of a whole run, few.
TEST(QaProgram, AnyAllocationOfARunMayFail) {
  const auto first_lines = [](const std::string& text, int n) {
    std::size_t end = 0;
    for (int k = 0; k < n; ++k) end = text.find('\n', end) + 1;
    return text.substr(0, end);
  };
  const std::vector<std::vector<std::string>> cases = {
      {"sf.txt", "up.txt", "--report", "r.html", "--audit", "a.csv", "--station", "23.5", "120.25",
       "31.6"},
      {"sf.txt", "up.txt", "--report", "up.txt"},
      {"none.txt", "up.txt"},
      {"sf.txt", "up.txt", "--bogus"},
  };
  Scratch scratch;
  scratch.write("sf.txt", first_lines(read_file(kExamples + "surface.txt"), 24));
  scratch.write("up.txt", first_lines(read_file(kExamples + "upperair.txt"), 42));
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    korvadelin::testing::expect_exhaustion_reported(kQaProgram, args, scratch.dir());
  }
}

}  // namespace
}  // namespace korvadelin::qa
