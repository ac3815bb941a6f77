// Runs of the built korvadelin-qa for what it writes beside the summary and how it reads: the
// audit log parsed back, the report's self-containment, pipes read as files, and every
// allocation of a run failing in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "awkward_inputs.h"
#include "qa/audit_log.h"
#include "qa/qa_run.h"
#include "qa/surface_check.h"
#include "records/field_input.h"
#include "run_qa.h"
#include "support/allocation_limit.h"
#include "support/program.h"
#include "support/scratch.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

using korvadelin::testing::find_program;
using korvadelin::testing::read_file;
using korvadelin::testing::run_program;
using korvadelin::testing::RunResult;
using korvadelin::testing::Scratch;
using testing::awkward_surface;
using testing::awkward_upper_air;
using testing::run_qa;
using testing::valid_hour_line;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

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
#ifdef _WIN32
  const std::string surface_name = "sf,odd.txt";  // Windows allows no '"' in a file name
#else
  const std::string surface_name = "sf,\"odd\".txt";
#endif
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

// Whether `text` holds a control byte other than the tab and the line feed.
bool holds_control_byte(const std::string& text) {
  return std::ranges::any_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F;
  });
}

TEST(QaRun, ShowsTheControlBytesOfAnInputEscaped) {
  Scratch scratch;
  // Columns 1-7 of a surface record are skipped: the record reads, and its line is shown.
  std::string surface = read_file(kExamples + "surface.txt");
  surface.replace(0, 4, "\x1b[2J");
#ifdef _WIN32
  // Windows takes no control character in a file name: the name is the path as given.
  const std::string name = "sf.txt";
  const std::string shown = name;
#else
  const std::string name = "sf\x07.txt";
  const std::string shown = "sf\\x07.txt";
#endif
  scratch.write(name, surface);
  const RunResult result =
      run_qa({name, kExamples + "upperair.txt", "--report", "report.html"}, scratch.dir());
  EXPECT_EQ(result.status, 1) << result.err;
  const std::string html = scratch.read("report.html");
  EXPECT_NE(result.out.find("surface line:          1: \\x1b[2J750"), std::string::npos);
  EXPECT_NE(result.out.find("surface file: " + shown + "\n"), std::string::npos);
  EXPECT_NE(html.find("<td>         1: \\x1b[2J750"), std::string::npos);
  EXPECT_NE(html.find("<code>" + shown + "</code>"), std::string::npos);
  EXPECT_FALSE(holds_control_byte(result.out));
  EXPECT_FALSE(holds_control_byte(html));
}

// The summary without the time of the check, which two runs need not share.
[[maybe_unused]] std::string without_time(std::string summary) {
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

// Each input is read once, so a named pipe or a process substitution gives the summary of the
// file it carries.
TEST(QaRun, ReadsPipesAsItReadsFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no named FIFOs in the file system";
#else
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
#endif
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
