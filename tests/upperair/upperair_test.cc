// Upper-air conversion: scaled integers, the sounding test, level screening, sounding assembly,
// the FSL block lines, and whole runs of the binary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "records/record_writer.h"
#include "records/scaled_integer.h"
#include "support/scratch.h"
#include "upperair/fsl_block.h"
#include "upperair/sounding.h"

namespace korvadelin {
namespace {

// Checks the upper-air path from single values up to the finished program. The early tests feed
// in-memory records to the scaling, the sounding test, the level screening and the assembler, and
// compare the integers and outcomes that come back. The block tests render levels to text through
// a capturing sink and compare whole lines, with one MonthName carrying state between blocks where
// that matters. The last test runs the binary on text input and expects the same worked block that
// the formatting test uses, so a change to the block layout shows up in both places.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
using Outcome = SoundingAssembler::Outcome;

// Builds a record that is stored as a level when pressure and height are in range: the fixed
// temperature and wind pass screening, and so does the default dew point. Callers pass a dew point
// such as -99.9 to get a record that passes the sounding test but is dropped.
UpperAirRecord record(float pressure, std::int32_t height, float dew_point = 12.4f,
                      std::int32_t hour = 0, std::int32_t station = 12345) {
  return {.station = station,
          .when = {2015, 1, 5, hour},
          .pressure = pressure,
          .height = height,
          .temperature = 18.2f,
          .dew_point = dew_point,
          .direction = 40,
          .speed = 3.0f};
}

TEST(ScaledInteger, RoundsToSinglePrecisionThenTruncates) {
  struct Case {
    float value;
    float factor;
    // Empty when the product has no int32 value, so an out-of-range or NaN input is reported and
    // never cast.
    std::optional<std::int32_t> expected;
  };
  // The limits are not symmetric. -2^31 is exactly representable both as a float and as an int32,
  // so it converts; +2^31 is one past the largest int32, and the nearest float below it is 2^31 -
  // 128. In the 3.0e8 row the range has to be checked after scaling, since 3.0e9 is over the
  // limit.
  const Case cases[] = {
      {0.7f, 10.0f, 7},  // the double product 6.99999988... would give 6
      {-0.7f, 10.0f, -7},
      {1013.5f, 10.0f, 10135},
      {-34.9f, 10.0f, -349},
      {-2.7f, 1.0f, -2},  // toward zero, not down
      {0.0255f, 1000.0f, 25},
      {2147483520.0f, 1.0f, 2147483520},  // largest float below 2^31
      {2147483648.0f, 1.0f, std::nullopt},
      {-2147483648.0f, 1.0f, std::numeric_limits<std::int32_t>::min()},
      {-2147483904.0f, 1.0f, std::nullopt},  // next float below -2^31
      {3.0e8f, 10.0f, std::nullopt},         // the value fits, the product does not
      {kNaN, 10.0f, std::nullopt},
      {kInf, 10.0f, std::nullopt},
      {-kInf, 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " x " << c.factor);
    EXPECT_EQ(scaled_integer(c.value, c.factor), c.expected);
  }
}

// A record passes with pressure of at least 500 and height of at most 5000, both bounds included.
// NaN is the one pressure whose answer depends on the state: it can open a sounding but cannot
// continue one, so the two directions can't be merged into one comparison. The height limit still
// applies to it, as the 5001 row shows.
TEST(SoundingTest, BoundsBelongAndNaNPressureFlipsTheState) {
  struct Case {
    float pressure;
    std::int32_t height;
    bool opens;      // when no sounding is open
    bool continues;  // when one is open
  };
  // The 0 hPa, 0 m row has the values of a blank record, which is how a blank line can close a
  // sounding. Positive infinity counts as high pressure and passes either way.
  const Case cases[] = {
      {500.0f, 5000, true, true}, {499.9f, 10, false, false}, {1000.0f, 5001, false, false},
      {0.0f, 0, false, false},    {kNaN, 10, true, false},    {kNaN, 5001, false, false},
      {kInf, 10, true, true},     {-kInf, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pressure << " hPa, " << c.height << " m");
    EXPECT_EQ(passes_sounding_test(record(c.pressure, c.height), false), c.opens);
    EXPECT_EQ(passes_sounding_test(record(c.pressure, c.height), true), c.continues);
  }
}

// Each bad value is replaced by its own column's code while the other columns survive: 99999 for
// pressure, height, temperature and dew point, 999 for direction and 9990 for speed. Wind is the
// exception, because a bad speed also discards a good direction, but a bad direction leaves the
// speed alone.
TEST(ScreenLevel, ScalesAndReplacesEachColumnByItsCode) {
  struct Case {
    float pressure;
    std::int32_t height;
    float temperature;
    float dew_point;
    std::int32_t direction;
    float speed;
    Level expected;
  };
  // Limits are probed from both sides: 1099.8 becomes 10998 but 1099.9 is missing, 34.9 becomes
  // 349 but 35.0 is missing in either sign, and height 0 is missing while 1 is kept. Direction 360
  // is valid and 361 is not. In the two rows with direction 270, the speeds 0.0 and 50.0 turn the
  // direction into 999 as well.
  const Case cases[] = {
      {1013.5f, 10, 18.2f, 12.4f, 40, 3.0f, {10135, 10, 182, 124, 40, 30}},
      {1099.8f, 5000, -34.9f, 34.9f, 360, 49.9f, {10998, 5000, -349, 349, 360, 499}},
      {1099.9f, 0, -35.0f, -35.0f, 361, 0.1f, {99999, 99999, 99999, 99999, 999, 1}},
      {700.0f, -5, 35.0f, 1.0f, -1, 5.0f, {7000, 99999, 99999, 10, 999, 50}},
      {700.0f, 1, 1.2f, -8.8f, 270, 0.0f, {7000, 1, 12, -88, 999, 9990}},   // calm
      {700.0f, 1, 1.2f, -8.8f, 270, 50.0f, {7000, 1, 12, -88, 999, 9990}},  // too fast
      {kNaN, 10, kNaN, kInf, 40, kInf, {99999, 10, 99999, 99999, 999, 9990}},
      {kInf, 10, -kInf, 1.0e30f, 40, kNaN, {99999, 10, 99999, 99999, 999, 9990}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.pressure << " " << c.height << " " << c.temperature << " " << c.dew_point
                 << " " << c.direction << " " << c.speed);
    // The station is left out and the date is empty because a Level carries neither.
    const UpperAirRecord input{.when = {},
                               .pressure = c.pressure,
                               .height = c.height,
                               .temperature = c.temperature,
                               .dew_point = c.dew_point,
                               .direction = c.direction,
                               .speed = c.speed};
    EXPECT_EQ(screen_level(input), c.expected);
  }
}

// Each step checks the outcome and the level count together, since the count tells when the levels
// are cleared. They stay readable after kCloses and are gone after the next accept(), so a caller
// must write the block before passing in another record.
TEST(SoundingAssembler, GroupsRecordsThroughTheSoundingTestAlone) {
  struct Step {
    UpperAirRecord input;
    Outcome outcome;
    std::size_t levels;  // levels() afterwards
  };
  struct Scenario {
    const char* name;
    std::vector<Step> steps;
  };
  const UpperAirRecord blank{};
  // In the last scenario the same NaN record first closes the sounding and then, passed again,
  // opens a new one. A closing record is used up by closing: its own level is not stored anywhere.
  const Scenario scenarios[] = {
      {"blank line ignored, then closes",
       {{blank, Outcome::kIgnored, 0},
        {record(1000.0f, 10), Outcome::kStored, 1},
        {blank, Outcome::kCloses, 1},
        {blank, Outcome::kIgnored, 0}}},
      {"dropped first level, next record is level 1",
       {{record(1000.0f, 10, -35.0f), Outcome::kDropped, 0},
        {record(925.0f, 790), Outcome::kStored, 1},
        {record(850.0f, 1510, -99.9f), Outcome::kDropped, 1},
        {record(400.0f, 7560), Outcome::kCloses, 1}}},
      {"station and hour never split a sounding",
       {{record(600.0f, 4000, 1.0f, 0, 111), Outcome::kStored, 1},
        {record(1000.0f, 100, 1.0f, 12, 222), Outcome::kStored, 2}}},
      {"closing record is not tested again as an opening",
       {{record(1000.0f, 10), Outcome::kStored, 1},
        {record(kNaN, 10), Outcome::kCloses, 1},
        {record(kNaN, 10), Outcome::kStored, 1},
        {record(499.9f, 10), Outcome::kCloses, 1},
        {record(1000.0f, 5001), Outcome::kIgnored, 0}}},
  };
  for (const Scenario& scenario : scenarios) {
    // A fresh assembler per scenario, because open state and levels carry over from one accept()
    // to the next.
    SoundingAssembler assembler;
    for (std::size_t n = 0; n < scenario.steps.size(); ++n) {
      SCOPED_TRACE(::testing::Message() << scenario.name << ", record " << n + 1);
      const Step& step = scenario.steps[n];
      EXPECT_EQ(assembler.accept(step.input), step.outcome);
      EXPECT_EQ(assembler.levels().size(), step.levels);
    }
  }
}

TEST(SoundingAssembler, DateComesFromTheLastAcceptedRecordEvenWhenDropped) {
  SoundingAssembler assembler;
  assembler.accept(record(1000.0f, 10, 12.4f, 0));
  UpperAirRecord last = record(900.0f, 900, -99.9f, 11);
  // Month 13 shows that the date is copied as it stands, without a validity check. Year, month,
  // day and hour all differ from the first record, so a date kept from the opening record would
  // fail.
  last.when = {2016, 13, 31, 11};
  EXPECT_EQ(assembler.accept(last), Outcome::kDropped);
  // The closing record has hour 23, which must not replace the hour 11 of the dropped record
  // before it.
  EXPECT_EQ(assembler.accept(record(400.0f, 7000, 1.0f, 23)), Outcome::kCloses);
  EXPECT_EQ(assembler.date(), (DateHour{2016, 13, 31, 11}));
  // Ignored records leave it as it is.
  EXPECT_EQ(assembler.accept(record(400.0f, 7000, 1.0f, 6)), Outcome::kIgnored);
  EXPECT_EQ(assembler.date(), (DateHour{2016, 13, 31, 11}));
}

TEST(SoundingAssembler, KeepsEveryLevelOfALongSounding) {
  SoundingAssembler assembler;
  // The second round reuses the assembler, so levels left over from the first would make the count
  // 400 instead of 200.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (std::int32_t height = 1; height <= 200; ++height) {
      ASSERT_EQ(assembler.accept(record(1000.0f, height)), Outcome::kStored);
    }
    ASSERT_EQ(assembler.accept(record(400.0f, 9000)), Outcome::kCloses);
    // Fatal on mismatch, because the loop below indexes 200 elements.
    ASSERT_EQ(assembler.levels().size(), 200u);
    for (std::size_t n = 0; n < 200; ++n) {
      EXPECT_EQ(assembler.levels()[n].height, static_cast<std::int32_t>(n + 1));
    }
  }
}

TEST(MonthName, StartsBlankAndKeepsItsNameOutsideTheYear) {
  MonthName name;
  EXPECT_EQ(name.text(), "    ");
  name.set_from_month(13);
  EXPECT_EQ(name.text(), "    ");
  // The order matters, as the rows share one object. 0 follows 1 and must leave "JAN ", while 13
  // and -1 follow 12 and must leave "DEC ". Names are four characters wide, the last one blank.
  const std::pair<std::int32_t, std::string_view> steps[] = {
      {1, "JAN "},  {0, "JAN "},  {2, "FEB "},  {3, "MAR "},  {4, "APR "},
      {5, "MAY "},  {6, "JUN "},  {7, "JUL "},  {8, "AUG "},  {9, "SEP "},
      {10, "OCT "}, {11, "NOV "}, {12, "DEC "}, {13, "DEC "}, {-1, "DEC "}};
  for (const auto& [month, text] : steps) {
    SCOPED_TRACE(month);
    name.set_from_month(month);
    EXPECT_EQ(name.text(), text);
  }
}

// ---- FSL block lines ----

std::vector<std::string> block_lines(const FslBlock& block, MonthName& month_name) {
  // Collects the text of every record, because the sink is called with one layout at a time and
  // the text is split into lines only afterwards. The month name is passed by reference so that
  // the caller decides whether it carries over to another block.
  std::string out;
  write_fsl_block(block, month_name,
                  [&out](const Layout& layout, std::span<const OutputItem> items) {
                    format_record(layout, items, out);
                  });
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Text after the last line feed is not returned as a line; it leaves start short of the end,
  // which the check below reports.
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  EXPECT_EQ(start, out.size()) << "every line ends with a line feed";
  return lines;
}

// These are the levels that kWorkedInput yields after screening, in the column order of Level:
// pressure, height, temperature, dew point, direction, speed. Keep the two in step, since the same
// expected block serves both.
const std::vector<Level> kWorkedLevels = {{10135, 10, 182, 124, 40, 30},
                                          {10000, 108, 176, 119, 45, 55},
                                          {8500, 1510, 98, 21, 999, 80},
                                          {7000, 3140, 12, -88, 999, 9990}};

// The 8 in the third line is the number of lines in the block, four header lines plus four levels.
// The first level has type 9 and the later ones type 5.
const std::vector<std::string> kWorkedBlock = {
    "    254      0      5      JAN    2015",
    "      1  12345  12345  23.50N120.25E    31      0",
    "      2  32767  32767  32767      8  32767  32767",
    "      3          NONE                32767     ms",
    "      9  10135     10    182    124     40     30",
    "      5  10000    108    176    119     45     55",
    "      5   8500   1510     98     21    999     80",
    "      5   7000   3140     12    -88    999   9990",
};

TEST(FslBlock, WritesTheWorkedExample) {
  MonthName month_name;
  const FslBlock block{kWorkedLevels, {2015, 1, 5, 0}, 12345, {23.5f, 120.25f, 31.6f}};
  EXPECT_EQ(block_lines(block, month_name), kWorkedBlock);
}

TEST(FslBlock, StationLineCarriesPositionAndReleaseTime) {
  struct Case {
    StationPosition position;
    std::int32_t hour;
    std::string expected;
  };
  // The hemisphere letter follows the sign of the unrounded value: -0.004 prints 0.00 with S and
  // W, while -0.0 is not below zero and gets N and E, as does NaN. Latitude has seven columns and
  // longitude six, so 1000.00 fits the first but fills the second with asterisks. The third value
  // is truncated, -2.7 to -2, and becomes asterisks when it has no integer form. The release time
  // is the hour times 100.
  const Case cases[] = {
      {{23.5f, 120.25f, 31.6f}, 12, "      1  12345  12345  23.50N120.25E    31   1200"},
      {{-23.5f, -121.5f, -2.7f}, 23, "      1  12345  12345  23.50S121.50W    -2   2300"},
      {{-0.0f, -0.0f, -0.0f}, 0, "      1  12345  12345   0.00N  0.00E     0      0"},
      {{-0.004f, -0.004f, 0.9f}, 0, "      1  12345  12345   0.00S  0.00W     0      0"},
      {{kNaN, kNaN, kNaN}, 0, "      1  12345  12345    NaNN   NaNE******      0"},
      {{-kInf, -kInf, kInf}, 0, "      1  12345  12345    InfS   InfW******      0"},
      {{-1000.0f, 1000.0f, 3.0e9f}, 0, "      1  12345  123451000.00S******E******      0"},
      {{-10000.0f, -999.99f, -99999.9f}, 0, "      1  12345  12345*******S999.99W-99999      0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    MonthName month_name;
    const FslBlock block{kWorkedLevels, {2015, 1, 5, c.hour}, 12345, c.position};
    EXPECT_EQ(block_lines(block, month_name).at(1), c.expected);
  }
}

TEST(FslBlock, CountsLinesAndTypesLevelsForAnyLength) {
  for (const std::size_t count : {std::size_t{1}, std::size_t{52}, std::size_t{53}}) {
    SCOPED_TRACE(count);
    const std::vector<Level> levels(count, Level{10000, 100, 10, 5, 90, 20});
    MonthName month_name;
    const auto lines =
        block_lines({levels, {2015, 1, 5, 0}, 12345, {23.5f, 120.25f, 31.6f}}, month_name);
    // Stops here on a wrong count, because the checks below index into the lines.
    ASSERT_EQ(lines.size(), count + 4);
    const std::string lines_item = std::to_string(count + 4);
    // The count is right-aligned in seven columns, so the padding shrinks as it gains digits: 5
    // takes six blanks, 56 takes five.
    EXPECT_EQ(lines[2], "      2  32767  32767  32767" + std::string(7 - lines_item.size(), ' ') +
                            lines_item + "  32767  32767");
    EXPECT_EQ(lines[4], "      9  10000    100     10      5     90     20");
    for (std::size_t n = 5; n < lines.size(); ++n)
      EXPECT_EQ(lines[n], "      5" + lines[4].substr(7));
  }
}

// A month outside 1 to 12 prints whatever name was set before. The first block therefore shows
// four blanks and the third repeats MAR, so one MonthName has to live across all blocks of a run.
TEST(FslBlock, MonthNameCarriesFromBlockToBlock) {
  MonthName month_name;
  const auto date_line = [&month_name](std::int32_t month) {
    return block_lines({kWorkedLevels, {2015, month, 5, 6}, 1, {}}, month_name).at(0);
  };
  // Six blanks separate the day from the name, and four more stand for the name itself.
  EXPECT_EQ(date_line(13), "    254      6      5" + std::string(6 + 4, ' ') + "   2015");
  EXPECT_EQ(date_line(3), "    254      6      5      MAR    2015");
  EXPECT_EQ(date_line(13), "    254      6      5      MAR    2015");
}

// ---- whole runs ----

struct UpperAirRun {
  testing::RunResult result;
  std::string output;
};

// Runs the binary with the text as its upper-air input and an empty surface file, then returns the
// exit result with the contents of up.out. The output is read while the scratch object is still
// alive.
UpperAirRun run_upper_air(const std::string& input) {
  testing::Scratch scratch;
  scratch.write("sf.txt", "");
  scratch.write("up.txt", input);
  UpperAirRun run;
  run.result = scratch.run({"sf.txt", "up.txt", "sf.out", "up.out", "23.5", "120.25", "31.6"});
  run.output = scratch.read("up.out");
  return run;
}

const std::string kWorkedInput =
    " 12345 2015010500    1013.5    10  18.2  12.4  40   3.0\n"
    " 12345 2015010500    1000.0   108  17.6  11.9  45   5.5\n"
    " 12345 2015010500     925.0   790  14.0 -99.9  60   7.0\n"
    " 12345 2015010500     850.0  1510   9.8   2.1 400   8.0\n"
    " 12345 2015010500     700.0  3140   1.2  -8.8 270   0.0\n"
    " 12345 2015010500     500.0  5870 -12.5 -30.1 280  20.0\n"
    " 12345 2015010500     400.0  7560 -24.0 -40.0 285  25.0\n";

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

TEST(UpperAirPhase, WritesEachClosedSoundingAndDiscardsAnOpenOne) {
  std::vector<std::string> blank_closed = kWorkedBlock;
  // The station number comes from the closing record, so a blank line prints 0 twice. The date
  // still comes from the last accepted record, which is why the first line keeps JAN 2015.
  blank_closed[1] = "      1      0      0  23.50N120.25E    31      0";
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // Five lines of 56 characters end after the 700.0 record, with the sounding still open, so
  // nothing is written. One added blank line is enough to get the block out. In the last case the
  // final single record opens a third sounding that never closes, and just two blocks appear.
  const Case cases[] = {
      {"worked example", kWorkedInput, joined(kWorkedBlock)},
      {"empty input", "", ""},
      {"open at end of file", kWorkedInput.substr(0, 5 * 56), ""},
      {"blank line closes", kWorkedInput.substr(0, 5 * 56) + "\n", joined(blank_closed)},
      {"two blocks, then an open sounding",
       kWorkedInput + kWorkedInput + kWorkedInput.substr(0, 56),
       joined(kWorkedBlock) + joined(kWorkedBlock)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpperAirRun run = run_upper_air(c.input);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.output, c.expected);
  }
}

}  // namespace
}  // namespace korvadelin
