/*
 * Matches the placed columns of a parsed layout against the constant column tables and gives the
 * tag of the one they equal, or kNone.
 */
#include "records/fixed_lines.h"

#include <algorithm>
#include <span>

namespace korvadelin {
namespace {

// X columns between fields show up in the offsets, but trailing ones do not, so skip_after is
// tested apart: "(7I7, 1X)" has the level line's seven columns and still fails.
bool same_columns(const std::vector<Column>& columns, std::span<const FixedColumn> fixed) {
  if (columns.size() != fixed.size() || columns.back().skip_after != 0) return false;
  return std::equal(columns.begin(), columns.end(), fixed.begin(),
                    [](const Column& column, const FixedColumn& expected) {
                      return column.kind == expected.kind && column.width == expected.width &&
                             column.digits == expected.digits && column.offset == expected.offset;
                    });
}

}  // namespace

// The tables differ in length, so the order of the tests does not matter.
FixedLine fixed_line_of(const std::vector<Column>& columns) {
  if (columns.empty()) return FixedLine::kNone;
  if (same_columns(columns, kUpperAirRecordColumns)) return FixedLine::kUpperAirRecord;
  if (same_columns(columns, kSurfaceRecordColumns)) return FixedLine::kSurfaceRecord;
  if (same_columns(columns, kLevelLineColumns)) return FixedLine::kLevelLine;
  if (same_columns(columns, kSurfaceLine1Columns)) return FixedLine::kSurfaceLine1;
  if (same_columns(columns, kSurfaceLine2Columns)) return FixedLine::kSurfaceLine2;
  return FixedLine::kNone;
}

}  // namespace korvadelin
