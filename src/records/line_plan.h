// Line plans: the whole-line check of a clean record line, on the records side of the reader. A
// layout whose first-pass columns all hold short numbers gets a plan: bit masks over the line's
// columns that say where each field starts and ends and where its written point belongs. A line
// is classified 16 bytes at a time (32 where the processor has AVX2) into bit masks (digits,
// blanks, minus signs, points, control bytes) and checked against the plan with a few word
// operations for all its fields at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvadelin {

enum class StepKind : std::uint8_t;
struct Column;

// The masks of 64 columns of a planned line, column n in bit n % 64 of word n / 64.
struct PlanWord {
  std::uint64_t line = 0;    // the line's columns: no control byte in any of them
  std::uint64_t field = 0;   // columns of fields: digits, blanks, minus signs and points only
  std::uint64_t start = 0;   // the first column of each field
  std::uint64_t point = 0;   // where a real field's point stands when written with d digits
  std::uint64_t digits = 0;  // columns that must hold a digit: each field's last one, and
                             // those on either side of a point
};

// One field of a planned line, and how its digits become a value.
struct PlannedField {
  std::uint32_t end = 0;           // columns up to the field's end
  std::uint64_t bytes = 0;         // the field's bytes in the word that ends with it
  std::uint64_t before_point = 0;  // the word's bytes before the point; 0 without one
  float scale = 1.0f;              // 10^d of a real field
  bool integer = false;
};

inline constexpr std::size_t kPlanWords = 8;
inline constexpr std::size_t kPlanColumns = 64 * kPlanWords;
// A line check reads whole pieces of 16 bytes, or 32 on the wide check: up to 31 bytes past the
// line's columns.
inline constexpr std::size_t kLineCheckOverread = 32;

struct LinePlan {
  std::size_t length = 0;  // columns up to the end of the last field's X steps; 0: no plan
  std::size_t words = 0;
  // Whether the line check classifies 32 bytes at a time (AVX2), chosen when the plan is made
  // on a processor that has it; the 16-byte check gives the same results.
  bool wide = false;
  std::array<PlanWord, kPlanWords> masks{};
  std::vector<PlannedField> fields;
};

// The plan of a line with these columns, or one of length 0 when a column is no I or F field
// of at most 8 columns whose every value of the common shape converts exactly (an F8.0 field may
// hold 8 digits, beyond what a float holds exactly), or the line is longer than kPlanColumns.
LinePlan plan_line(const std::vector<Column>& columns);

// What a line check leaves of a line for the conversion of its fields: each column's digit value,
// 0x80 for a minus sign and 0 for any other byte, after kDigitsFront bytes of zeros, so that the
// word that ends with any field's last column can be loaded.
inline constexpr std::size_t kDigitsFront = 16;
struct LineDigits {
  alignas(16) unsigned char bytes[kDigitsFront + kPlanColumns];
};

// Whether the `plan.length` bytes at `line` hold no control byte and every field has the common
// shape: blanks, then an optional minus sign, then digits with a point just where d fraction
// digits put it in an F field, and none in an I field. Such a field converts as its digits and
// sign say, exactly as the general conversion reads it. Reads kLineCheckOverread bytes more.
// Fills `digits` for the line's columns.
bool line_fits_plan(const LinePlan& plan, const char* line, LineDigits& digits);

// The same for a plan of kLength columns, with its loops unrolled: the lengths of the two fixed
// input lines (records/fixed_lines.h).
inline constexpr std::size_t kUpperAirLineLength = 55;
inline constexpr std::size_t kSurfaceLineLength = 339;
template <std::size_t kLength>
bool line_of_length_fits_plan(const LinePlan& plan, const char* line, LineDigits& digits);

}  // namespace korvadelin
