// The korvadelin-qa command line: which lines it refuses, with which first line and status, and
// what it makes of the lines it takes.
#include "qa/qa_options.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace korvadelin::qa {
namespace {

// Builds the argument array a main function would get: the program name goes in front, then one
// pointer per string. The pointers are taken only after the insertion, because inserting can move
// the strings they point into. `args` is a copy, so the caller's rows stay as they were.
ParsedQaCommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "korvadelin-qa");
  std::vector<const char*> argv;
  // The loop variable has to be a reference: a copy would end with each turn and leave its pointer
  // dangling.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  // `args` and `argv` end with this call, so the result must own the texts the tests read from it.
  return parse_qa_command_line(static_cast<int>(argv.size()), argv.data());
}

// The line feed is left out; a text without one comes back whole, since `find` then gives npos.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(QaOptionsTest, RefusesWithTheFirstFaultOnTheLine) {
  struct Case {
    std::vector<std::string> args;
    // Holds the message alone; the loop below puts the program's name and a colon before it.
    std::string error;
  };
  // A bad option outranks a wrong number of files: `--release bad --bogus` names no files, yet the
  // release is what gets reported.
  const Case cases[] = {
      {{}, "expected two input files, got 0"},
      {{"sf"}, "expected two input files, got 1"},
      {{"sf", "up", "x"}, "expected two input files, got 3"},
      {{"sf", "up", "-x"}, "expected two input files, got 3"},  // one dash: a file name
      {{"sf", "up", "--colour"}, "unknown option --colour"},
      {{"--colour=red", "sf", "up"}, "unknown option --colour=red"},
      {{"sf", "up", "---x"}, "unknown option ---x"},
      {{"sf", "up", "--"}, "unknown option --"},
      {{"sf", "up", "--Report", "r"}, "unknown option --Report"},
      {{"sf", "up", "--audit-outside=1"}, "unknown option --audit-outside=1"},
      {{"sf", "up", "--help=x"}, "unknown option --help=x"},
      {{"sf", "up", "--report"}, "option --report needs a file name"},
      {{"sf", "up", "--report="}, "option --report needs a file name"},
      {{"--report=", "sf", "up"}, "option --report needs a file name"},
      {{"sf", "up", "--report", ""}, "option --report needs a file name"},
      {{"sf", "up", "--audit"}, "option --audit needs a file name"},
      {{"--audit=", "sf", "up"}, "option --audit needs a file name"},
      {{"sf", "up", "--release"}, "option --release needs a value"},
      {{"--release=", "sf", "up"}, "option --release needs a value"},
      {{"sf", "up", "--release", "999"}, "option --release takes 24142, 16216 or 11059, not '999'"},
      {{"sf", "up", "--release=-5"}, "option --release takes 24142, 16216 or 11059, not '-5'"},
      {{"sf", "up", "--station"}, "option --station needs three values: lat lon ele"},
      {{"sf", "up", "--station", "23", "120"}, "option --station needs three values: lat lon ele"},
      // Two faults: the earlier one is refused, and a fault outweighs --help.
      {{"--bogus", "--release", "bad"}, "unknown option --bogus"},
      {{"--release", "bad", "--bogus"}, "option --release takes 24142, 16216 or 11059, not 'bad'"},
      {{"--bogus", "sf", "up", "--station", "1"}, "unknown option --bogus"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
      {{"--help", "--release", "bad"}, "option --release takes 24142, 16216 or 11059, not 'bad'"},
  };
  for (const Case& c : cases) {
    // Several rows share a message, four of them the one for `--report`, so the trace narrows a
    // failure to a group of rows and not always to one.
    SCOPED_TRACE(c.error);
    const ParsedQaCommandLine parsed = parse(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.status, kExitError);
    EXPECT_EQ(first_line(parsed.err), "korvadelin-qa: " + c.error);
    // All that follows the first line feed must be the usage text and nothing more. Without a line
    // feed, npos + 1 wraps to 0 and the whole text is compared, so the check fails instead of
    // throwing.
    EXPECT_EQ(parsed.err.substr(parsed.err.find('\n') + 1), kQaUsage);
    EXPECT_EQ(parsed.out, "");
  }
}

// Help wins over version even when it comes second, and neither cares how many files are named:
// one with `-h`, three with `--version`. The text goes to the output stream with the passing
// status, unlike the usage after a fault.
TEST(QaOptionsTest, UsageAndVersionWhateverElseIsGiven) {
  const std::string version = "korvadelin-qa " + std::string(KORVADELIN_QA_VERSION) + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"--help"}, std::string(kQaUsage)},
      {{"-h", "sf"}, std::string(kQaUsage)},
      {{"--version", "--help"}, std::string(kQaUsage)},
      {{"--version"}, version},
      {{"--version", "a", "b", "c"}, version},
  };
  for (const Case& c : cases) {
    // `front()` needs at least one argument in every row; an empty row like the first one of the
    // refusal test would be undefined behaviour here.
    SCOPED_TRACE(c.args.front());
    const ParsedQaCommandLine parsed = parse(c.args);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.status, kExitPassOrWarn);
    EXPECT_EQ(parsed.out, c.out);
    EXPECT_EQ(parsed.err, "");
  }
}

// The files `sf` and `up` stand apart with options between them, and three options are given twice
// with different values: `a.html` yields to `b.html`, 16216 to 11059, and the station 1 2 3 to the
// later three texts.
TEST(QaOptionsTest, TakesTheOptionsAnywhereAndKeepsTheLastOfEach) {
  const ParsedQaCommandLine parsed = parse({"--report",
                                            "a.html",
                                            "sf",
                                            "--station",
                                            "1",
                                            "2",
                                            "3",
                                            "--release=16216",
                                            "--audit",
                                            "x.csv",
                                            "up",
                                            "--report=b.html",
                                            "--audit-outside",
                                            "--station",
                                            " 23.5",
                                            "-120.5",
                                            "",
                                            "--release",
                                            "11059",
                                            "--audit-outside"});
  // Stops the test here, since the next line dereferences the optional; the error text tells why
  // the line was refused.
  ASSERT_TRUE(parsed.options) << parsed.err;
  const QaOptions& options = *parsed.options;
  EXPECT_EQ(options.surface_path, "sf");
  EXPECT_EQ(options.upper_air_path, "up");
  EXPECT_EQ(options.report_path, "b.html");
  EXPECT_EQ(options.audit_path, "x.csv");
  EXPECT_TRUE(options.audit_outside);
  ASSERT_TRUE(options.station);
  // The station's values stay text at this stage: the leading space and the empty third value come
  // through unchanged. The outer parentheses keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(*options.station, (std::array<std::string, 3>{" 23.5", "-120.5", ""}));
  EXPECT_EQ(options.release, aermet::AermetRelease::k11059);
  // Joined, the two streams are empty only if each of them is.
  EXPECT_EQ(parsed.out + parsed.err, "");
}

TEST(QaOptionsTest, ValuesAreTakenAsTheyStand) {
  // An option's values are the next arguments whatever they look like; "-" and a single-dash
  // argument are file names.
  const ParsedQaCommandLine report = parse({"sf", "up", "--report", "--audit"});
  ASSERT_TRUE(report.options) << report.err;
  // `--audit` was used up as the report's name, so it no longer counts as an option and the audit
  // path stays empty.
  EXPECT_EQ(report.options->report_path, "--audit");
  EXPECT_EQ(report.options->audit_path, "");

  // `--station` takes the three arguments after it, `--report` among them, which leaves `-` and
  // `-up` as the two input files.
  const ParsedQaCommandLine station = parse({"--station", "--report", "x", "y", "-", "-up"});
  ASSERT_TRUE(station.options) << station.err;
  EXPECT_EQ(*station.options->station, (std::array<std::string, 3>{"--report", "x", "y"}));
  EXPECT_EQ(station.options->surface_path, "-");
  EXPECT_EQ(station.options->upper_air_path, "-up");
  EXPECT_EQ(station.options->report_path, "");

  // With the two files alone, each optional setting shows its default.
  const ParsedQaCommandLine plain = parse({"sf", "up"});
  ASSERT_TRUE(plain.options) << plain.err;
  EXPECT_EQ(plain.options->release, aermet::kDefaultRelease);
  EXPECT_FALSE(plain.options->station);
  EXPECT_FALSE(plain.options->audit_outside);
  EXPECT_EQ(plain.options->report_path + plain.options->audit_path, "");
}

}  // namespace
}  // namespace korvadelin::qa
