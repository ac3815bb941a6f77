// Surface conversion: the items of one hour, the wind carry-over, the two output lines, and whole
// runs of the binary on surface input.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/layout.h"
#include "records/record_writer.h"
#include "support/scratch.h"
#include "surface/surface_hour.h"

namespace korvadelin {
namespace {

using testing::Scratch;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

SurfaceRecord record_with(std::size_t value, float input) {
  SurfaceRecord record{{2015, 1, 5, 1}, {}};
  record.values[value - 1] = input;
  return record;
}

TEST(SurfaceHour, ItemsAreScaledScreenedAndCoded) {
  struct Case {
    std::size_t value;
    float input;
    int line;
    std::size_t item;
    std::int32_t expected;
  };
  const Case cases[] = {
      // Value 14, thousandths, 0 to 25399 else 0. The single-precision product of 16.3 is
      // 16299.999, which truncates.
      {14, 16.3f, 1, 5, 16299},
      {14, 25.399f, 1, 5, 25399},
      {14, 25.4f, 1, 5, 0},
      {14, kNaN, 1, 5, 0},
      // Values 2 and 1, tenths, 8000 to 10998 else 99999.
      {2, 799.9f, 1, 6, 99999},
      {2, 800.0f, 1, 6, 8000},
      {2, 1099.8f, 1, 6, 10998},
      {2, 1099.9f, 1, 6, 99999},
      {2, kInf, 1, 6, 99999},
      {1, 799.9f, 1, 7, 99999},
      {1, 800.0f, 1, 7, 8000},
      {1, 1099.8f, 1, 7, 10998},
      {1, 1099.9f, 1, 7, 99999},
      // Value 28, tenths, 0 to 299 else 999.
      {28, 29.9f, 1, 8, 299},
      {28, 30.0f, 1, 8, 999},
      {28, -0.1f, 1, 8, 999},
      // Value 29, truncated without a factor, 0 to 10 else 0.
      {29, 8.9f, 1, 9, 8},
      {29, 10.9f, 1, 9, 10},
      {29, 11.0f, 1, 9, 0},
      {29, -0.5f, 1, 9, 0},
      {29, 3.0e9f, 1, 9, 0},  // beyond the 32-bit range
      // Value 18, tenths, 0 and above else 99999. 0.7 scaled in double precision would give 6.
      {18, 0.0f, 2, 6, 0},
      {18, -0.1f, 2, 6, 99999},
      {18, 0.7f, 2, 6, 7},
      {18, 10000.0f, 2, 6, 100000},  // no upper bound
      {18, 1.0e9f, 2, 6, 99999},     // product beyond the 32-bit range
      // Values 3 to 5, tenths, -9989 and above else the positive code 999.
      {3, -998.9f, 2, 7, -9989},
      {3, -999.0f, 2, 7, 999},
      {4, -998.9f, 2, 8, -9989},
      {4, -999.0f, 2, 8, 999},
      {5, -998.9f, 2, 9, -9989},
      {5, -999.0f, 2, 9, 999},
      {5, -kInf, 2, 9, 999},
      // Value 6, truncated without a factor, 1 to 100 else 999.
      {6, 78.0f, 2, 10, 78},
      {6, 100.9f, 2, 10, 100},
      {6, 101.0f, 2, 10, 999},
      {6, 1.0f, 2, 10, 1},
      {6, 0.5f, 2, 10, 999},
      // Value 9, scaled by the single-precision 0.1, 0 to 36 else 999 (nothing carried yet).
      {9, 369.9f, 2, 11, 36},
      {9, 370.0f, 2, 11, 999},
      {9, -9.9f, 2, 11, 0},  // -0.99 truncates to 0
      {9, -10.0f, 2, 11, 999},
      {9, kNaN, 2, 11, 999},
      // Value 8, tenths, 1 to 499 else 999.
      {8, 0.1f, 2, 12, 1},
      {8, 49.9f, 2, 12, 499},
      {8, 0.0f, 2, 12, 999},
      {8, 50.0f, 2, 12, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value) + " = " + std::to_string(c.input) + ", line " +
                 std::to_string(c.line) + " item " + std::to_string(c.item));
    const SurfaceRecord record = record_with(c.value, c.input);
    WindCarryOver carry;
    const std::int32_t got = c.line == 1 ? compute_line1(record).items[c.item - 1]
                                         : compute_line2(record, carry).items[c.item - 1];
    EXPECT_EQ(got, c.expected);
  }
}

TEST(SurfaceHour, DateAndUnfilledItems) {
  const SurfaceRecord record{{2005, 1, 5, 0}, {}};
  WindCarryOver carry;
  const SurfaceLine1 line1 = compute_line1(record);
  const SurfaceLine2 line2 = compute_line2(record, carry);
  EXPECT_EQ(line1.items[0], 5);
  EXPECT_EQ(line1.items[1], 1);
  EXPECT_EQ(line1.items[2], 5);
  EXPECT_EQ(line1.items[3], 0);
  for (std::size_t item = 10; item <= 14; ++item) EXPECT_EQ(line1.items[item - 1], 9999);
  for (std::size_t item = 1; item <= 5; ++item) EXPECT_EQ(line2.items[item - 1], 9999);
}

TEST(SurfaceHour, InvalidWindTakesTheCarriedValueEachItemOnItsOwn) {
  struct Hour {
    float value9;  // direction
    float value8;  // speed
    std::int32_t direction;
    std::int32_t speed;
    bool direction_carried;
    bool speed_carried;
  };
  const Hour hours[] = {
      {-999.0f, 0.0f, 999, 999, true, true},   // before any valid wind: missing, not calm
      {45.0f, -1.0f, 4, 999, false, true},     // direction valid, speed still missing
      {120.0f, 3.4f, 12, 34, false, false},    // both valid
      {-999.0f, 5.0f, 12, 50, true, false},    // direction alone carried
      {200.0f, 60.0f, 20, 50, false, true},    // speed alone carried
      {-999.0f, -999.0f, 20, 50, true, true},  // both carried
      {kNaN, kInf, 20, 50, true, true},        // a run repeats the last valid values
  };
  WindCarryOver carry;
  int n = 0;
  for (const Hour& h : hours) {
    SCOPED_TRACE("hour " + std::to_string(++n));
    SurfaceRecord record{{2015, 1, 5, n}, {}};
    record.values[9 - 1] = h.value9;
    record.values[8 - 1] = h.value8;
    const SurfaceLine2 line = compute_line2(record, carry);
    EXPECT_EQ(line.items[10], h.direction);
    EXPECT_EQ(line.items[11], h.speed);
    EXPECT_EQ(line.direction_carried, h.direction_carried);
    EXPECT_EQ(line.speed_carried, h.speed_carried);
    EXPECT_EQ(carry.direction, h.direction);
    EXPECT_EQ(carry.speed, h.speed);
  }
}

std::string format_line1(const SurfaceRecord& record) {
  std::string out;
  format_record(system_layouts().surface_line1, output_items(compute_line1(record)), out);
  return out;
}

std::string format_line2(const SurfaceRecord& record) {
  std::string out;
  WindCarryOver carry;
  format_record(system_layouts().surface_line2, output_items(compute_line2(record, carry)), out);
  return out;
}

// The read for the converter's lines keeps the date and hour and exactly the values that can
// change a line: each value is tried with inputs that are valid, invalid or coded for some rule.
TEST(SurfaceHour, LineReadKeepsExactlyTheValuesTheLinesUse) {
  SurfaceRecord record{{2015, 1, 5, 1}, {}};
  record.values.fill(5.0f);
  const auto items = line_input_items(record);
  for (std::size_t item = 0; item < 4; ++item) EXPECT_TRUE(items[item].kept()) << item;
  const std::string lines = format_line1(record) + format_line2(record);
  for (std::size_t value = 1; value <= kSurfaceValueCount; ++value) {
    SCOPED_TRACE("value " + std::to_string(value));
    bool changes_a_line = false;
    for (float input : {kNaN, 0.0f, 1000.0f, -999.0f}) {
      SurfaceRecord changed = record;
      changed.values[value - 1] = input;
      changes_a_line = changes_a_line || format_line1(changed) + format_line2(changed) != lines;
    }
    const InputItem& item = items[4 + value - 1];
    EXPECT_EQ(item.kept(), changes_a_line);
    if (item.kept()) {
      EXPECT_EQ(item.real, &record.values[value - 1]);
    }
  }
}

TEST(SurfaceLines, YearIsWrittenInTwoDigitsOrAsterisks) {
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {2015, " 15010500"}, {2000, " 00010500"}, {2005, " 05010500"},
      {1999, " **010500"}, {2100, " **010500"},
  };
  for (const auto& [year, expected] : cases) {
    SCOPED_TRACE(year);
    EXPECT_EQ(format_line1(SurfaceRecord{{year, 1, 5, 0}, {}}).substr(0, 9), expected);
  }
}

TEST(SurfaceLines, LinesHaveTheirFullWidthAndNoTrailingBlanks) {
  SurfaceRecord record{{2015, 1, 5, 0}, {}};
  record.values[18 - 1] = 10000.0f;  // too wide for I5
  record.values[3 - 1] = -998.9f;    // fills I5 with its sign
  record.values[4 - 1] = -8.8f;
  EXPECT_EQ(format_line1(record),
            " 15010500     0 99999 99999     0     0  9999  9999  9999  9999  9999\n");
  EXPECT_EQ(
      format_line2(record),
      "         09999 09999 09999 09999 09999 ***** -9989   -88     0   999     0   999  A\n");
}

// ---- whole runs ----

constexpr std::size_t kFieldWidth = 7;

// One surface input record: station columns, the date text, then values 1 to 46 as seven-column
// fields, each "0.0" unless given as {value number, text}.
std::string surface_record(std::string_view date,
                           const std::vector<std::pair<std::size_t, std::string_view>>& fields) {
  std::vector<std::string_view> texts(kSurfaceValueCount, "0.0");
  for (const auto& [value, text] : fields) texts[value - 1] = text;
  std::string line = "  12345" + std::string(date);
  for (std::string_view text : texts) line.append(kFieldWidth - text.size(), ' ').append(text);
  return line + "\n";
}

std::vector<std::string> run_args() {
  return {"sf.txt", "up.txt", "sf.out", "up.out", "23.5", "120.25", "31.6"};
}

TEST(SurfaceRun, WorkedExampleTwoHoursFourLines) {
  const std::string hour1 = surface_record("2015010501", {{1, "1008.2"},
                                                          {2, "1012.5"},
                                                          {3, "25.3"},
                                                          {4, "21.0"},
                                                          {5, "19.4"},
                                                          {6, "78"},
                                                          {8, "3.4"},
                                                          {9, "120.0"},
                                                          {14, "16.3"},
                                                          {18, "0.5"},
                                                          {28, "1.5"},
                                                          {29, "8.0"}});
  const std::string hour2 = surface_record("2015010502", {{1, "1008.0"},
                                                          {2, "1012.3"},
                                                          {3, "-999.0"},
                                                          {4, "20.8"},
                                                          {5, "19.1"},
                                                          {6, "-999"},
                                                          {8, "0.0"},
                                                          {9, "-999.0"},
                                                          {14, "25.4"},
                                                          {18, "-999.0"},
                                                          {28, "35.0"},
                                                          {29, "12.0"}});
  ASSERT_EQ(hour1.size(), 340u);
  ASSERT_EQ(hour1.substr(0, 80),
            "  123452015010501 1008.2 1012.5   25.3   21.0   19.4     78    0.0    3.4  120.0");

  Scratch scratch;
  scratch.write("sf.txt", hour1 + hour2);
  scratch.write("up.txt", "");
  const testing::RunResult result = scratch.run(run_args());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(
      scratch.read("sf.out"),
      " 15010501 16299 10125 10082    15     8  9999  9999  9999  9999  9999\n"
      "         09999 09999 09999 09999 09999     5   253   210   194    78    12    34  A\n"
      " 15010502     0 10123 10080   999     0  9999  9999  9999  9999  9999\n"
      "         09999 09999 09999 09999 09999 99999   999   208   191   999    12    34  A\n");
}

// Whole runs on surface input alone: what the output file holds and how the run ends.
TEST(SurfaceRun, EndsAndOutputs) {
  struct Case {
    const char* name;
    std::string input;
    const char* old_output;  // sf.out before the run, if any
    int status;
    const char* error;  // a piece of standard error, if any
    const char* output;
  };
  const Case cases[] = {
      {"a short record reads its missing values as zero", "  123452015010501 1008.2\n", nullptr, 0,
       nullptr,
       " 15010501     0 99999 10082     0     0  9999  9999  9999  9999  9999\n"
       "         09999 09999 09999 09999 09999     0     0     0     0   999     0   999  A\n"},
      {"an empty input leaves an existing output untouched", "", "old line one\nold line two\n", 0,
       nullptr, "old line one\nold line two\n"},
      {"a bad field in an unused value ends the run after the hours before",
       surface_record("2015010501", {{9, "120.0"}, {8, "3.4"}}) +
           surface_record("2015010502", {{46, "1.2.3"}}),
       nullptr, 2, "Bad value during floating point read",
       " 15010501     0 99999 99999     0     0  9999  9999  9999  9999  9999\n"
       "         09999 09999 09999 09999 09999     0     0     0     0   999    12    34  A\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    scratch.write("sf.txt", c.input);
    scratch.write("up.txt", "");
    if (c.old_output != nullptr) scratch.write("sf.out", c.old_output);
    const testing::RunResult result = scratch.run(run_args());
    EXPECT_EQ(result.status, c.status) << result.err;
    if (c.error != nullptr) {
      EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    }
    EXPECT_EQ(scratch.read("sf.out"), c.output);
  }
}

}  // namespace
}  // namespace korvadelin
