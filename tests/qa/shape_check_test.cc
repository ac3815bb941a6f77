// The shape of an input's lines: separators, short, long, misaligned, blank and control-character
// lines, line ends, a byte order mark, and the column ruler of the report.
#include "qa/shape_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/line_plan.h"
#include "valid_hour.h"

namespace korvadelin::qa {
namespace {

std::string surface_line(const std::string& head = "  467502015030201") {
  std::string line = head;
  while (line.size() < 339) line += "  -99.0";
  line.resize(339);
  return line;
}

ShapeStats shape_of(const std::string& bytes, std::size_t piece = 7) {
  ShapeCheck check(system_layouts().surface_record);
  for (std::size_t k = 0; k < bytes.size(); k += piece) check.feed(bytes.substr(k, piece));
  check.finish();
  return check.stats();
}

TEST(ShapeCheckTest, CountsEachKindOfBadLineOnce) {
  const std::string clean = surface_line();
  std::string csv = clean;
  csv[40] = ',';
  csv[60] = ',';
  std::string shifted = clean;
  shifted.insert(20, " ");
  shifted.resize(339);  // the value at columns 18-24 now ends in a blank: 99.0 read from " -99.0 "
  std::string last_field = clean;
  last_field[338] = ' ';  // the last field, at the last word's end
  std::string semicolon = clean;
  semicolon[8] = ';';
  std::string del = clean;
  del[300] = '\x7f';
  struct Case {
    const char* name;
    std::string bytes;
    ShapeKind kind;
    std::int64_t count;
    std::int64_t first_line;
  } cases[] = {
      {"comma", clean + "\n" + csv + "\n", ShapeKind::kSeparator, 1, 2},
      {"tab", clean + "\n" + clean.substr(0, 30) + "\t" + clean.substr(31) + "\n",
       ShapeKind::kSeparator, 1, 2},
      {"short", clean.substr(0, 100) + "\n" + clean + "\n", ShapeKind::kShort, 1, 1},
      {"long", clean + "  extra\r\n" + clean + "\r\n", ShapeKind::kLong, 1, 1},
      {"misaligned", clean + "\n" + shifted + "\n", ShapeKind::kMisaligned, 1, 2},
      {"blank", clean + "\n\n" + clean + "\n   \n", ShapeKind::kBlank, 2, 2},
      {"lone CR", clean.substr(0, 50) + "\r" + clean.substr(51) + "\n", ShapeKind::kControl, 1, 1},
      {"misaligned last field", last_field + "\n" + clean + "\n", ShapeKind::kMisaligned, 1, 1},
      {"semicolon", clean + "\n" + semicolon + "\n", ShapeKind::kSeparator, 1, 2},
      {"DEL", del + "\n", ShapeKind::kControl, 1, 1},
      {"long blank line ended by CR", clean + "\n" + std::string(400, ' ') + "\r\n",
       ShapeKind::kLong, 1, 2},
  };
  // In small pieces every line is gathered across pieces; in one piece each is checked in place.
  for (const std::size_t piece : {std::size_t{7}, std::size_t{1} << 20}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const ShapeStats stats = shape_of(c.bytes, piece);
      for (std::size_t k = 0; k < kShapeKindCount; ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        EXPECT_EQ(stats.count(kind), kind == c.kind ? c.count : 0) << "kind " << k;
      }
      ASSERT_FALSE(stats.lines_of(c.kind).empty());
      EXPECT_EQ(stats.lines_of(c.kind).front().line, c.first_line);
    }
  }
}

TEST(ShapeCheckTest, CleanFileAndLineEnds) {
  const std::string clean = surface_line();
  const ShapeStats lf = shape_of(clean + "\n" + clean + "\n", 1);
  EXPECT_EQ(lf.lines, 2);
  for (std::size_t k = 0; k < kShapeKindCount; ++k) EXPECT_EQ(lf.counts[k], 0);
  EXPECT_FALSE(lf.last_line_blank);
  EXPECT_FALSE(lf.ends_without_line_feed);

  const ShapeStats crlf = shape_of(clean + "\r\n" + clean, 4096);
  EXPECT_EQ(crlf.lines, 2);
  for (std::size_t k = 0; k < kShapeKindCount; ++k) EXPECT_EQ(crlf.counts[k], 0);
  EXPECT_TRUE(crlf.ends_without_line_feed);

  const ShapeStats trailing = shape_of(clean + "\n\n");
  EXPECT_TRUE(trailing.last_line_blank);
  EXPECT_EQ(trailing.count(ShapeKind::kBlank), 1);
}

TEST(ShapeCheckTest, ByteOrderMarkShiftsTheFirstLine) {
  const std::string clean = surface_line();
  const ShapeStats stats = shape_of("\xEF\xBB\xBF" + clean + "\n" + clean + "\n", 2);
  EXPECT_TRUE(stats.byte_order_mark);
  EXPECT_EQ(stats.count(ShapeKind::kLong), 1);
  ASSERT_EQ(stats.lines_of(ShapeKind::kLong).size(), 1u);
  EXPECT_EQ(stats.lines_of(ShapeKind::kLong).front().text, clean.substr(0, 336));
  EXPECT_FALSE(shape_of("\xEF\xBB" + clean + "\n").byte_order_mark);
}

// The shape of `bytes` fed in one piece, each line the surface record's plan accepts then
// shown to the check as a planned line, as the reader shows it: the plan is the reader's own.
// `planned` counts those lines.
ShapeStats shape_read_as_planned(const std::string& bytes, int& planned) {
  const Layout& layout = system_layouts().surface_record;
  ShapeCheck check(layout);
  check.feed(bytes);
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    std::size_t end = bytes.find('\n', offset);
    if (end == std::string::npos) end = bytes.size();
    if (end - offset >= layout.plan.length) {
      std::string line = bytes.substr(offset, end - offset);
      line.append(kLineCheckOverread, '\0');
      LineDigits digits;
      if (line_fits_plan(layout.plan, line.data(), digits)) {
        check.planned_line(static_cast<std::int64_t>(offset), layout.plan.length);
        ++planned;
      }
    }
    offset = end + 1;
  }
  check.finish();
  return check.stats();
}

void expect_same_shape(const ShapeStats& a, const ShapeStats& b) {
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.counts, b.counts);
  EXPECT_EQ(a.commas, b.commas);
  EXPECT_EQ(a.semicolons, b.semicolons);
  EXPECT_EQ(a.tabs, b.tabs);
  EXPECT_EQ(a.byte_order_mark, b.byte_order_mark);
  EXPECT_EQ(a.last_line_blank, b.last_line_blank);
  EXPECT_EQ(a.ends_without_line_feed, b.ends_without_line_feed);
  for (std::size_t k = 0; k < kShapeKindCount; ++k) {
    ASSERT_EQ(a.listed[k].size(), b.listed[k].size()) << "kind " << k;
    for (std::size_t n = 0; n < a.listed[k].size(); ++n) {
      EXPECT_EQ(a.listed[k][n].line, b.listed[k][n].line) << "kind " << k;
      EXPECT_EQ(a.listed[k][n].text, b.listed[k][n].text) << "kind " << k;
    }
  }
}

TEST(ShapeCheckTest, LinesThePlanProvedCleanCountAsTheOthers) {
  const std::string clean = testing::valid_hour_line("2015010501");
  const auto with = [&clean](std::size_t column, char c) {
    std::string line = clean;
    line[column] = c;
    return line;
  };
  std::string shifted = clean;
  shifted.insert(20, " ");
  shifted.resize(339);
  // Separators and DEL in the station's columns, which the plan passes over, and in fields.
  std::vector<std::string> lines = {
      clean,         with(2, ','),   with(5, ';'), with(0, '\x7f'),
      with(40, ','), with(300, ';'), shifted,      clean + "  extra",
      clean + "\r",  with(3, '\t'),  "",           clean.substr(0, 90),
      with(6, ','),  clean};
  // More listed lines of a kind than are kept: lines whose tests waited for the plan, listed
  // after shorter lines further on, keep the order of the file.
  for (int n = 0; n < 30; ++n) lines.push_back(with(n % 2 == 0 ? 1 : 45, ','));
  for (int n = 0; n < 30; ++n) lines.push_back(with(1, ',').substr(0, 200));
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  int planned_lines = 0;
  const ShapeStats planned = shape_read_as_planned(bytes, planned_lines);
  // The clean, long and CR-ended lines, and those with a byte in the station's columns.
  EXPECT_EQ(planned_lines, 4 + 4 + 15);
  EXPECT_EQ(planned.count(ShapeKind::kSeparator), 6 + 30 + 30);
  EXPECT_EQ(planned.count(ShapeKind::kControl), 1);
  for (const std::size_t piece : {std::size_t{7}, bytes.size()}) {
    SCOPED_TRACE("pieces of " + std::to_string(piece));
    expect_same_shape(planned, shape_of(bytes, piece));
  }
}

TEST(ShapeCheckTest, ColumnRuler) {
  const auto [tens, ones] = column_ruler(23);
  EXPECT_EQ(tens, "         1         2   ");
  EXPECT_EQ(ones, "12345678901234567890123");
}

}  // namespace
}  // namespace korvadelin::qa
