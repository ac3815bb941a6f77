// Runs of the built korvadelin-qa: its counts against what the converter writes for the same
// inputs, exit statuses, the converter's diagnostics and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "awkward_inputs.h"
#include "run/platform.h"
#include "run_qa.h"
#include "support/scratch.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

using korvadelin::testing::read_file;
using korvadelin::testing::RunResult;
using korvadelin::testing::Scratch;
using korvadelin::testing::summary_value;
using testing::awkward_surface;
using testing::awkward_upper_air;
using testing::run_qa;
using testing::valid_hour_line;

// Ends in a slash so that a file name can be appended directly. KORVADELIN_SOURCE_DIR has to be
// defined as a string when this test is built.
const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

// std::stoi takes the leading number and ignores what follows it, so a value such as "57.1 % (4
// hours)" would come back as 57. A value that does not begin with a number throws, which fails the
// test.
int count_value(const std::string& summary, const std::string& key) {
  return std::stoi(summary_value(summary, key));
}

// What the converter wrote, counted from its two output files.
struct Written {
  int hours = 0;
  int soundings = 0;
  int levels = 0;
  // Holds an entry for a code even when its count is zero, as long as one line of that kind was
  // read. The tests rely on this when they look codes up with at().
  std::map<std::string, int> codes;  // "level pressure 99999", "line1 item6 99999", ...
};

// Reads the number in a fixed-width field, with columns counted from 1: first 17 and width 5 take
// offsets 16 to 20 and need a line of at least 21 characters. A shorter line gives -1, which
// equals none of the codes compared below. std::stoi skips leading blanks and stops at a decimal
// point, so "999.0" counts as 999; a field of blanks throws.
int column(const std::string& line, std::size_t first, std::size_t width) {
  return line.size() < first - 1 + width ? -1 : std::stoi(line.substr(first - 1, width));
}

// Counts independently of the checker, from the text the converter wrote. Surface output is taken
// two lines to an hour, so an odd last line is not counted. Upper-air output is walked line by
// line, with the lines after each sounding's opening line set apart from its levels.
Written count_written(const std::string& surface, const std::string& upper_air) {
  Written written;
  std::istringstream sf(surface);
  std::string line1;
  std::string line2;
  while (std::getline(sf, line1) && std::getline(sf, line2)) {
    ++written.hours;
    // The comparison adds 0 or 1, and operator[] creates the entry even when it adds 0. An hour
    // without this code therefore still leaves a key for at() to find.
    written.codes["line1.item6"] += column(line1, 17, 5) == 99999;
    written.codes["line1.item7"] += column(line1, 23, 5) == 99999;
    written.codes["line1.item8"] += column(line1, 29, 5) == 999;
    written.codes["line2.item10"] += column(line2, 64, 5) == 999;
    written.codes["line2.item11"] += column(line2, 70, 5) == 999;
    written.codes["line2.item12"] += column(line2, 76, 5) == 999;
  }
  std::istringstream up(upper_air);
  std::string line;
  // Header lines still to be passed over in the current sounding; zero means that the next line is
  // a level unless it opens another sounding.
  int header = 0;
  while (std::getline(up, line)) {
    const int type = column(line, 1, 7);
    // Type 254 opens a sounding. The three lines after it are passed over, so in a sounding of six
    // lines the fifth and sixth are its levels.
    if (type == 254) {
      ++written.soundings;
      header = 3;
      continue;
    }
    // Has to come before the level count, or the three header lines would be taken for levels and
    // their columns compared with the codes.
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

// Feeds the same two files to the converter and to the checker, then compares the checker's
// summary with the counts from the converter's output. A change to how either one treats a bad
// value shows up here unless the other changes alike.
TEST(QaRun, CountsWhatTheConverterWrites) {
  struct Case {
    const char* what;
    std::string surface;
    std::string upper_air;
  };
  std::string crlf_surface;
  // Puts a CR before each LF, so this case has the example's records with just the line ends
  // changed.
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
    // Stops here on failure, because the counts below mean nothing without complete output files.
    ASSERT_EQ(converted.status, 0) << converted.err;
    const RunResult checked = run_qa({"sf.txt", "up.txt"}, scratch.dir());
    // Both 0 and 1 come with a full summary to compare. The awkward inputs end in 1, as the next
    // test requires, while 2 is the status for runs that could not be done.
    ASSERT_LE(checked.status, 1) << checked.err;
    const std::string& summary = checked.out;
    const Written written = count_written(scratch.read("sf.out"), scratch.read("up.out"));

    EXPECT_EQ(count_value(summary, "surface hours written"), written.hours);
    EXPECT_EQ(count_value(summary, "upper-air soundings written"), written.soundings);
    EXPECT_EQ(count_value(summary, "upper-air levels written"), written.levels);
    // Wind direction is left out because its code reaches the output for two reasons, which are
    // added up below.
    for (const char* item : {"pressure", "height", "temperature", "wind speed"}) {
      EXPECT_EQ(count_value(summary, std::string("upper-air replaced ") + item),
                written.codes.at(item))
          << item;
    }
    // For the awkward inputs this is 1 replaced plus 3 missing for an invalid wind speed, so 4
    // levels must carry 999 as their direction.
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
    // For wind direction and speed the summary key counts the hours still at 999 after carrying,
    // which is what can be seen in the output. Carried hours hold another value there.
    EXPECT_EQ(count_value(summary,
                          "surface carried but still 999 line2.item11 (value 9, wind direction)"),
              written.codes.at("line2.item11"));
    EXPECT_EQ(
        count_value(summary, "surface carried but still 999 line2.item12 (value 8, wind speed)"),
        written.codes.at("line2.item12"));
  }
}

// Pins the figures themselves. The comparison above would still pass if converter and checker
// shared the same mistake; this test would not.
TEST(QaRun, CountsTheAwkwardInputsExactly) {
  Scratch scratch;
  scratch.write("sf.txt", awkward_surface());
  scratch.write("up.txt", awkward_upper_air());
  const RunResult result = run_qa({"sf.txt", "up.txt"}, scratch.dir());
  ASSERT_EQ(result.status, 1) << result.err;  // 4 of 7 hours with a valid temperature
  // Values are compared as text, so units and rounding count too: 4 valid hours of 7 is 0.5714,
  // shown as 57.1 %.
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

// Ties each verdict to its exit status: a warning still exits with 0, and a failed check with 1.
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
  // The duplicate is the first 340 bytes of the example, meant as one line of 339 columns and its
  // LF; an example with another line length needs another number. The empty files can be read, so
  // they end in a FAIL verdict with status 1 and not in the status 2 of an unreadable file.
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
    // A verdict, even FAIL, goes to standard output, and standard error stays empty.
    EXPECT_EQ(result.err, "");
  }
}

// Takes the expected diagnostics from a converter run on the same names, so their wording is not
// repeated here and the two programs have to stay in step.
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
    // The bad field follows good records, so the failure comes while reading and not on opening.
    // Here the x stands in the first field; in the surface file below it is the last character of
    // the date and hour.
    scratch.write("bad-up.txt", good_upper_air + " 4669x 2015010500    1013.0\n");
    scratch.write("bad-sf.txt", good_surface + "  46692201501050x\n");
    platform::make_folder(scratch.path("dir"));
    const RunResult converted = scratch.run(
        {c.surface_name, c.upper_air_name, "sf.out", "up.out", "23.5", "120.25", "31.6"});
    const RunResult checked = run_qa({c.surface_name, c.upper_air_name}, scratch.dir());
    EXPECT_EQ(converted.status, 2);
    EXPECT_EQ(checked.status, 2);
    // The converter's two lines, then what the shape of the lines read so far suggests.
    EXPECT_TRUE(checked.err.starts_with(converted.err)) << checked.err;
    std::istringstream hints(checked.err.substr(converted.err.size()));
    // Hints are optional: with nothing after the converter's text the loop checks nothing.
    for (std::string hint; std::getline(hints, hint);) {
      EXPECT_TRUE(hint.starts_with("korvadelin-qa: the ")) << hint;
    }
    // An empty text is a prefix of any other, so without this the test would pass if both programs
    // failed silently.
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
  // Covers an option's value given as a separate argument and after an equals sign. In the last
  // case "out" and "./out" are spelled differently but name one file, so comparing the arguments
  // as text would not be enough to refuse it.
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
    // Looks for the message anywhere in the error text, so further output around it is accepted.
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  }
  // The refused runs named both inputs as outputs; unchanged contents show that neither was opened
  // for writing first.
  EXPECT_EQ(scratch.read("sf.txt"), surface);
  EXPECT_EQ(scratch.read("up.txt"), awkward_upper_air());
  const RunResult help = run_qa({"--help"}, scratch.dir());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: korvadelin-qa file_sf file_up")) << help.out;
}

TEST(QaRun, GivesNoVerdictWhenAnOutputCannotBeWritten) {
  Scratch scratch;
  scratch.write("sf.txt", valid_hour_line("2015010501") + "\n");
  scratch.write("up.txt", awkward_upper_air());
  // Gives the case that names a directory as its report something to run into.
  std::filesystem::create_directory(scratch.path("dir"));
  struct Case {
    std::vector<std::string> options;
    std::string error;
  };
  // Paths that cannot be created are refused before the inputs are read; a device that takes
  // nothing fails when the file is completed, still before the summary.
  const Case cases[] = {
      {{"--report", "/nonexistent/r.html"},
       "cannot write '/nonexistent/r.html': No such file or directory"},
      {{"--audit", "/nonexistent/a.csv"},
       "cannot write '/nonexistent/a.csv': No such file or directory"},
      {{"--report", "dir"}, "cannot write 'dir': Is a directory"},
#ifndef _WIN32  // Windows has no device that takes nothing
      {{"--report", "/dev/full"}, "cannot write '/dev/full': No space left on device"},
      {{"--audit", "/dev/full", "--report", "r.html"},
       "cannot write '/dev/full': No space left on device"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args = {"sf.txt", "up.txt"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult result = run_qa(args, scratch.dir());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // Compares the whole error text, unlike the refusals above, so a second message would fail. In
    // the last case the report could be written, yet the audit log's failure alone must withhold
    // the summary.
    EXPECT_EQ(result.err, "korvadelin-qa: " + c.error + "\n");
  }
}

}  // namespace
}  // namespace korvadelin::qa
