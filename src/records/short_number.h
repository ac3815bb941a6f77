// The number lexer of the clean-line fast path: a field of up to 8 bytes of the common shape
// (blanks, a minus sign, digits, a point) lexed as one word into sign, digits and point, and
// converted where that is provably exact; any other field goes to the general conversion.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "records/field_input.h"
#include "records/word_bytes.h"

namespace korvadelin {

// A field of the common shape: blanks, an optional minus sign, digits, and optionally a point
// with more digits after it.
struct ShortNumber {
  bool negative = false;
  int fraction_digits = -1;  // digits after the written point; -1 when there is no point
  std::uint32_t digits = 0;  // all digits as one integer
};

// Blanks for the bytes before a field of width w (1 to 8) that stands right-aligned in a word.
inline constexpr std::array<std::uint64_t, kWordSize + 1> kBlanksBefore = [] {
  std::array<std::uint64_t, kWordSize + 1> fill{};
  for (std::size_t width = 1; width <= kWordSize; ++width) {
    for (std::size_t byte = 0; byte < kWordSize - width; ++byte)
      fill[width] |= 0x20ull << (8 * byte);
  }
  return fill;
}();

// Lexes a field of 1 to 8 bytes of the common shape. Any other field (a plus sign, an inner or
// trailing blank, a point without digits on both sides, an exponent, a special word, a blank
// field, a comma, a line end, any other byte) gives false and goes to the general conversion.
[[gnu::always_inline]] inline bool lex_short_number(const char* field, std::int32_t width,
                                                    ShortNumber& number) {
  // Right-aligned in the word, after blanks: leading blanks carry no meaning.
  const auto lead = 8u * static_cast<unsigned>(static_cast<std::int32_t>(kWordSize) - width);
  const std::uint64_t word =
      (load_word(field) << lead) | kBlanksBefore[static_cast<std::size_t>(width)];
  const std::uint64_t digits = digit_bytes(word);
  if ((digits >> 63) == 0) return false;  // the last byte is no digit
  const std::uint64_t first = digits & (0 - digits);
  const std::uint64_t before_digits = (first >> 7) - 1;  // every byte before the first digit
  // Those are blanks, but for a minus sign right before the digits.
  const std::uint64_t not_blank = (word ^ every_byte(' ')) & before_digits;
  if (not_blank != 0 && not_blank != (first >> 15) * ('-' ^ ' ')) return false;
  std::uint64_t values = word & every_byte(0x0F) & ~before_digits;
  int fraction_digits = -1;
  // Among the digits, one point at most.
  const std::uint64_t inner = ~digits & kHighBits & ~before_digits;
  if (inner != 0) {
    const std::uint64_t point = (inner >> 7) * 0xFF;
    if ((inner & (inner - 1)) != 0 || ((word ^ every_byte('.')) & point) != 0) return false;
    // Close the gap of the point: the digits before it move up one byte.
    const std::uint64_t before_point = (inner >> 7) - 1;
    values = ((values & before_point) << 8) | (values & ~before_point & ~point);
    fraction_digits = static_cast<int>(kWordSize) - 1 - (std::countr_zero(inner) >> 3);
  }
  number = {not_blank != 0, fraction_digits, eight_digit_value(values)};
  return true;
}

[[gnu::always_inline]] inline bool exact_real(const ShortNumber& number,
                                              std::int32_t implied_digits, float& value) {
  const int fraction = number.fraction_digits >= 0 ? number.fraction_digits : implied_digits;
  float magnitude = 0.0f;
  // The caller, read_clean_line, checked the rounding mode for the record.
  if (!exact_decimal_value_at_nearest(number.digits, -fraction, magnitude)) return false;
  value = number.negative ? -magnitude : magnitude;
  return true;
}

inline std::int32_t exact_integer(const ShortNumber& number) {
  const auto magnitude = static_cast<std::int32_t>(number.digits);  // below 10^8
  return number.negative ? -magnitude : magnitude;
}

}  // namespace korvadelin
