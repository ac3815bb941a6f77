#include "records/line_plan.h"

#include <cstring>

#include "records/layout.h"
#include "records/word_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVADELIN_WIDE_LINE_CHECK 1
#endif

namespace korvadelin {
namespace {

// The largest field width whose digits fit a word; a float holds every integer below 2^24, and
// so every value of at most 7 digits exactly.
constexpr std::int32_t kExactDigits = 7;
constexpr std::size_t kPieceSize = 16;

void set_column(std::array<PlanWord, kPlanWords>& masks, std::uint64_t PlanWord::*mask,
                std::size_t column) {
  masks[column / 64].*mask |= std::uint64_t{1} << (column % 64);
}

bool plannable(const Column& column) {
  if (column.width < 1 || column.width > kWordWidth) return false;
  if (column.kind == StepKind::kInteger) return true;
  if (column.kind != StepKind::kReal || column.digits < 0) return false;
  // Without a point every byte may be a digit; with one, d digits follow it and one precedes it.
  return column.digits == 0 ? column.width <= kExactDigits : column.width >= column.digits + 2;
}

PlannedField planned_field(const Column& column) {
  PlannedField field;
  field.end = static_cast<std::uint32_t>(column.offset + column.width);
  field.bytes = ~std::uint64_t{0} << (8 * (kWordWidth - column.width));
  field.integer = column.kind == StepKind::kInteger;
  if (!field.integer && column.digits > 0) {
    // The point is the word's byte 7 - d; the digits before it move up into its place.
    field.before_point = (std::uint64_t{1} << (8 * (kWordWidth - 1 - column.digits))) - 1;
    for (std::int32_t d = 0; d < column.digits; ++d) field.scale *= 10.0f;
  }
  return field;
}

}  // namespace

LinePlan plan_line(const std::vector<Column>& columns) {
  LinePlan plan;
  if (columns.empty()) return plan;
  for (const Column& column : columns) {
    if (!plannable(column)) return plan;
  }
  const Column& last = columns.back();
  const auto length = static_cast<std::size_t>(last.offset + last.width + last.skip_after);
  if (length > kPlanColumns) return plan;
  for (std::size_t n = 0; n < length; ++n) set_column(plan.masks, &PlanWord::line, n);
  for (const Column& column : columns) {
    const auto start = static_cast<std::size_t>(column.offset);
    const auto end = start + static_cast<std::size_t>(column.width);
    for (std::size_t n = start; n < end; ++n) set_column(plan.masks, &PlanWord::field, n);
    set_column(plan.masks, &PlanWord::start, start);
    set_column(plan.masks, &PlanWord::digits, end - 1);
    if (column.kind == StepKind::kReal && column.digits > 0) {
      const std::size_t point = end - 1 - static_cast<std::size_t>(column.digits);
      set_column(plan.masks, &PlanWord::point, point);
      set_column(plan.masks, &PlanWord::digits, point - 1);
      set_column(plan.masks, &PlanWord::digits, point + 1);
    }
    plan.fields.push_back(planned_field(column));
  }
  plan.length = length;
  plan.words = (length + 63) / 64;
#if defined(KORVADELIN_WIDE_LINE_CHECK)
  plan.wide = __builtin_cpu_supports("avx2");
#endif
  return plan;
}

namespace {

// Bit masks of 64 bytes of a line by class, the first byte in bit 0.
struct WordClasses {
  std::uint64_t digit = 0;
  std::uint64_t blank = 0;
  std::uint64_t minus = 0;
  std::uint64_t point = 0;
  std::uint64_t control = 0;  // below a blank, or 128 and above
};

#if defined(__SSE2__)
// Classifies 16 bytes at `bytes` into bits `shift` to `shift + 15`, and writes their digit values
// to `values`.
[[gnu::always_inline]] inline void classify_piece(const char* bytes, unsigned shift,
                                                  WordClasses& classes, unsigned char* values) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // '0' to '9' move to -128 to -119, every other byte above.
  const __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
  const __m128i digit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
  const __m128i minus = _mm_cmpeq_epi8(x, _mm_set1_epi8('-'));
  const auto bits = [shift](__m128i mask) {
    // The mask has 16 bits; through unsigned it widens without another instruction.
    return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(mask))} << shift;
  };
  classes.digit |= bits(digit);
  classes.blank |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')));
  classes.minus |= bits(minus);
  classes.point |= bits(_mm_cmpeq_epi8(x, _mm_set1_epi8('.')));
  classes.control |= bits(_mm_cmplt_epi8(x, _mm_set1_epi8(' ')));
  // A digit's low 4 bits are its value; 0x80 marks a minus sign.
  const __m128i value = _mm_or_si128(_mm_and_si128(digit, _mm_and_si128(x, _mm_set1_epi8(0x0F))),
                                     _mm_and_si128(minus, _mm_set1_epi8(static_cast<char>(0x80))));
  _mm_store_si128(reinterpret_cast<__m128i*>(values), value);
}
#else
void classify_piece(const char* bytes, unsigned shift, WordClasses& classes,
                    unsigned char* values) {
  for (unsigned i = 0; i < kPieceSize; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const std::uint64_t bit = std::uint64_t{1} << (shift + i);
    values[i] = 0;
    if (c >= '0' && c <= '9') {
      classes.digit |= bit;
      values[i] = static_cast<unsigned char>(c - '0');
    }
    if (c == ' ') classes.blank |= bit;
    if (c == '-') {
      classes.minus |= bit;
      values[i] = 0x80;
    }
    if (c == '.') classes.point |= bit;
    if (c < ' ' || c >= 0x80) classes.control |= bit;
  }
}
#endif

// The classes of the `pieces` (1 to 4) pieces of 16 bytes at `bytes`.
[[gnu::always_inline]] inline WordClasses classify_word(const char* bytes, std::size_t pieces,
                                                        unsigned char* values) {
  WordClasses classes;
  classify_piece(bytes, 0, classes, values);
  if (pieces > 1) classify_piece(bytes + kPieceSize, 16, classes, values + kPieceSize);
  if (pieces > 2) classify_piece(bytes + 2 * kPieceSize, 32, classes, values + 2 * kPieceSize);
  if (pieces > 3) classify_piece(bytes + 3 * kPieceSize, 48, classes, values + 3 * kPieceSize);
  return classes;
}

#if defined(KORVADELIN_WIDE_LINE_CHECK)
// The 32 bits of a byte mask, moved up by `shift`.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t half_bits(__m256i mask,
                                                                           unsigned shift) {
  return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(mask))} << shift;
}

// Classifies 32 bytes at `bytes` into bits `shift` to `shift + 31`, and writes their digit values
// to `values`: the 16-byte classification above, twice as wide.
[[gnu::target("avx2"), gnu::always_inline]] inline void classify_half(const char* bytes,
                                                                      unsigned shift,
                                                                      WordClasses& classes,
                                                                      unsigned char* values) {
  const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
  const __m256i moved = _mm256_add_epi8(x, _mm256_set1_epi8(static_cast<char>(0x80 - '0')));
  const __m256i digit = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + 10)), moved);
  const __m256i minus = _mm256_cmpeq_epi8(x, _mm256_set1_epi8('-'));
  classes.digit |= half_bits(digit, shift);
  classes.blank |= half_bits(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(' ')), shift);
  classes.minus |= half_bits(minus, shift);
  classes.point |= half_bits(_mm256_cmpeq_epi8(x, _mm256_set1_epi8('.')), shift);
  classes.control |= half_bits(_mm256_cmpgt_epi8(_mm256_set1_epi8(' '), x), shift);
  const __m256i value =
      _mm256_or_si256(_mm256_and_si256(digit, _mm256_and_si256(x, _mm256_set1_epi8(0x0F))),
                      _mm256_and_si256(minus, _mm256_set1_epi8(static_cast<char>(0x80))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), value);
}

// The classes of the `halves` (1 or more; the first two count) halves of 32 bytes at `bytes`.
[[gnu::target("avx2"), gnu::always_inline]] inline WordClasses classify_word_wide(
    const char* bytes, std::size_t halves, unsigned char* values) {
  WordClasses classes;
  classify_half(bytes, 0, classes, values);
  if (halves > 1) classify_half(bytes + 2 * kPieceSize, 32, classes, values + 2 * kPieceSize);
  return classes;
}
#endif

// Carries from one word of the line to the next.
struct Carries {
  std::uint64_t blank = 0;  // a run of leading blanks goes on
  std::uint64_t minus = 0;  // a minus sign stood in the last column
};

// The columns of one word that break the common shape.
[[gnu::always_inline]] inline std::uint64_t word_faults(const PlanWord& mask,
                                                        const WordClasses& classes,
                                                        Carries& carries) {
  const std::uint64_t digit = classes.digit;
  // Adding each field's first column to its blanks clears the run of leading blanks and sets
  // the bit of the first other byte; blanks that stay set stand behind it. A field of blanks
  // only carries into the next, but its last column holds no digit.
  const std::uint64_t blanks = classes.blank & mask.field;
  const std::uint64_t partial = blanks + mask.start;
  const std::uint64_t sum = partial + carries.blank;
  carries.blank =
      static_cast<std::uint64_t>(partial < blanks) | static_cast<std::uint64_t>(sum < partial);
  const std::uint64_t first = sum & ~blanks & mask.field;
  const std::uint64_t minus = classes.minus & mask.field;
  const std::uint64_t known = digit | classes.blank | classes.minus | classes.point;
  const std::uint64_t faults = (blanks & sum) | (mask.field & ~known) |
                               (classes.control & mask.line) | (mask.digits & ~digit) |
                               ((classes.point & mask.field) ^ mask.point) | (minus & ~first) |
                               (((minus << 1) | carries.minus) & ~digit);
  carries.minus = minus >> 63;
  return faults;
}

}  // namespace

namespace {

// The check of a line of `length` columns; with kLength, a length known when the program is
// built, its loops are unrolled.
template <std::size_t kLength>
[[gnu::always_inline]] inline bool narrow_check(const LinePlan& plan, const char* line,
                                                LineDigits& digits) {
  const std::size_t length = kLength != 0 ? kLength : plan.length;
  const std::size_t words = (length + 63) / 64;
  const std::size_t pieces = (length + kPieceSize - 1) / kPieceSize;
  std::uint64_t faults = 0;
  Carries carries;
  std::memset(digits.bytes, 0, kDigitsFront);
  for (std::size_t w = 0; w < words; ++w) {
    const WordClasses classes =
        classify_word(line + 64 * w, pieces - 4 * w, digits.bytes + kDigitsFront + 64 * w);
    faults |= word_faults(plan.masks[w], classes, carries);
  }
  return faults == 0;
}

#if defined(KORVADELIN_WIDE_LINE_CHECK)
template <std::size_t kLength>
[[gnu::target("avx2")]] bool wide_check(const LinePlan& plan, const char* line,
                                        LineDigits& digits) {
  const std::size_t length = kLength != 0 ? kLength : plan.length;
  const std::size_t words = (length + 63) / 64;
  const std::size_t halves = (length + 2 * kPieceSize - 1) / (2 * kPieceSize);
  std::uint64_t faults = 0;
  Carries carries;
  std::memset(digits.bytes, 0, kDigitsFront);
  for (std::size_t w = 0; w < words; ++w) {
    const WordClasses classes =
        classify_word_wide(line + 64 * w, halves - 2 * w, digits.bytes + kDigitsFront + 64 * w);
    faults |= word_faults(plan.masks[w], classes, carries);
  }
  return faults == 0;
}
#endif

template <std::size_t kLength>
[[gnu::always_inline]] inline bool check(const LinePlan& plan, const char* line,
                                         LineDigits& digits) {
#if defined(KORVADELIN_WIDE_LINE_CHECK)
  if (plan.wide) return wide_check<kLength>(plan, line, digits);
#endif
  return narrow_check<kLength>(plan, line, digits);
}

}  // namespace

bool line_fits_plan(const LinePlan& plan, const char* line, LineDigits& digits) {
  return check<0>(plan, line, digits);
}

template <std::size_t kLength>
bool line_of_length_fits_plan(const LinePlan& plan, const char* line, LineDigits& digits) {
  return check<kLength>(plan, line, digits);
}
template bool line_of_length_fits_plan<kUpperAirLineLength>(const LinePlan&, const char*,
                                                            LineDigits&);
template bool line_of_length_fits_plan<kSurfaceLineLength>(const LinePlan&, const char*,
                                                           LineDigits&);

}  // namespace korvadelin
