// Fixed lines: the columns of the system's most used layouts (the two input records, the level
// line and the two surface lines) as constants, so that their reads and writes can be compiled
// for exactly those columns. parse_layout recognises a layout whose columns are one of these;
// any other layout keeps the run-time plans and the general walk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/layout.h"

namespace korvadelin {

enum class FixedLine : std::uint8_t {  // declared in layout.h
  kNone,
  kUpperAirRecord,  // "(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)"
  kSurfaceRecord,   // "(7X, I4, 3I2, 5F7.1, F7.0, 40F7.1)"
  kLevelLine,       // "( 7I7 )"
  kSurfaceLine1,    // "( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))"
  kSurfaceLine2,    // "( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )"
};

// One data step of a fixed line at its columns; `digits` as in Step.
struct FixedColumn {
  StepKind kind;
  std::int32_t width;
  std::int32_t digits;
  std::int32_t offset;
  constexpr std::int32_t end() const { return offset + width; }
};

inline constexpr std::array<FixedColumn, 11> kUpperAirRecordColumns{{
    {StepKind::kInteger, 6, -1, 0},
    {StepKind::kInteger, 4, -1, 7},
    {StepKind::kInteger, 2, -1, 11},
    {StepKind::kInteger, 2, -1, 13},
    {StepKind::kInteger, 2, -1, 15},
    {StepKind::kReal, 7, 1, 20},
    {StepKind::kInteger, 6, -1, 27},
    {StepKind::kReal, 6, 1, 33},
    {StepKind::kReal, 6, 1, 39},
    {StepKind::kInteger, 4, -1, 45},
    {StepKind::kReal, 6, 1, 49},
}};

static_assert(kUpperAirRecordColumns.back().end() == kUpperAirLineLength);

inline constexpr std::size_t kSurfaceRecordValues = 46;
inline constexpr auto kSurfaceRecordColumns = [] {
  std::array<FixedColumn, 4 + kSurfaceRecordValues> columns{{
      {StepKind::kInteger, 4, -1, 7},
      {StepKind::kInteger, 2, -1, 11},
      {StepKind::kInteger, 2, -1, 13},
      {StepKind::kInteger, 2, -1, 15},
  }};
  for (std::size_t n = 0; n < kSurfaceRecordValues; ++n) {
    // The sixth value alone is read under F7.0.
    columns[4 + n] = {StepKind::kReal, 7, n == 5 ? 0 : 1, 17 + 7 * static_cast<std::int32_t>(n)};
  }
  return columns;
}();

static_assert(kSurfaceRecordColumns.back().end() == kSurfaceLineLength);

inline constexpr std::size_t kLevelLineLength = 49;
inline constexpr auto kLevelLineColumns = [] {
  std::array<FixedColumn, 7> columns{};
  for (std::size_t n = 0; n < columns.size(); ++n) {
    columns[n] = {StepKind::kInteger, 7, -1, 7 * static_cast<std::int32_t>(n)};
  }
  return columns;
}();

inline constexpr std::size_t kSurfaceLine1Length = 69;
inline constexpr auto kSurfaceLine1Columns = [] {
  std::array<FixedColumn, 14> columns{};
  for (std::size_t n = 0; n < 4; ++n) {
    columns[n] = {StepKind::kInteger, 2, 2, 1 + 2 * static_cast<std::int32_t>(n)};
  }
  for (std::size_t n = 4; n < columns.size(); ++n) {
    columns[n] = {StepKind::kInteger, 5, -1, 10 + 6 * static_cast<std::int32_t>(n - 4)};
  }
  return columns;
}();

inline constexpr std::size_t kSurfaceLine2Length = 83;
inline constexpr auto kSurfaceLine2Columns = [] {
  std::array<FixedColumn, 13> columns{};
  for (std::size_t n = 0; n < 12; ++n) {
    columns[n] = {StepKind::kInteger, 5, n < 5 ? 5 : -1, 9 + 6 * static_cast<std::int32_t>(n)};
  }
  columns[12] = {StepKind::kText, 1, -1, 82};
  return columns;
}();

// Which fixed line has exactly these columns, in kind, width, digits and offset, and no X
// columns after the last.
FixedLine fixed_line_of(const std::vector<Column>& columns);

}  // namespace korvadelin
