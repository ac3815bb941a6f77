// The shape of an input's lines: separators, short, long, misaligned, blank and control-character
// lines, line ends, a byte order mark, and the column ruler of the report.
#include "qa/shape_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "records/layout.h"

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

TEST(ShapeCheckTest, ColumnRuler) {
  const auto [tens, ones] = column_ruler(23);
  EXPECT_EQ(tens, "         1         2   ");
  EXPECT_EQ(ones, "12345678901234567890123");
}

}  // namespace
}  // namespace korvadelin::qa
