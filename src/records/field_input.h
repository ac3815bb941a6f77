// Numeric field input: the characters of one I or F field, or of one argument field, become a
// 32-bit integer or a single-precision real, or the run ends with the field's error text.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace korvadelin {

inline constexpr std::string_view kBadIntegerText = "Bad value during integer read";
inline constexpr std::string_view kIntegerOverflowText = "Value overflowed during integer read";
inline constexpr std::string_view kBadRealText = "Bad value during floating point read";

// Converts the characters of an I field. Blanks are ignored; an empty field reads as 0.
// Throws RunFailure (no unit attached) with kBadIntegerText or kIntegerOverflowText.
std::int32_t read_integer_field(std::string_view field);

// Converts the characters of an Fw.d field: one correctly rounded conversion of the exact decimal
// value to single precision; without a written point the field has d implied fraction digits.
// Throws RunFailure (no unit attached) with kBadRealText.
float read_fixed_field(std::string_view field, int fraction_digits);

// Whether floating-point operations round to nearest, ties to even, as the exact step below needs.
// The sum and the difference of 1 and the smallest normal float differ in any other rounding
// mode; the volatile read keeps the compiler from working them out in its own mode.
inline bool rounds_to_nearest() {
  static constexpr volatile float kSmallestNormal = std::numeric_limits<float>::min();
  const float tiny = kSmallestNormal;
  return 1.0f + tiny == 1.0f - tiny;
}

// Clinger's exact step: an integer up to 2^24 and a power of ten up to 10^10 are both floats
// exactly (10^10 = 2^10 * 5^10, 5^10 < 2^24), so one IEEE multiplication or division by it
// gives the correctly rounded value of mantissa * 10^exponent. Gives false, leaving `value`
// alone, outside that case or when the rounding mode is not round-to-nearest: the caller then
// takes the exact general conversion.
inline constexpr float kExactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline constexpr std::int64_t kLargestExactPower = 10;
inline constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 24;

// The step alone, for a caller that has checked rounds_to_nearest() for a whole record.
inline bool exact_decimal_value_at_nearest(std::uint64_t mantissa, std::int64_t exponent,
                                           float& value) {
  // One unsigned comparison covers -10 <= exponent <= 10.
  if (mantissa > kExactMantissaLimit || static_cast<std::uint64_t>(exponent + kLargestExactPower) >
                                            static_cast<std::uint64_t>(2 * kLargestExactPower)) {
    return false;
  }
  // Below 2^24: converted as a 32-bit signed integer, a single instruction on common machines.
  const auto magnitude = static_cast<float>(static_cast<std::int32_t>(mantissa));
  value = exponent >= 0 ? magnitude * kExactPowersOfTen[exponent]
                        : magnitude / kExactPowersOfTen[-exponent];
  return true;
}

inline bool exact_decimal_value(std::uint64_t mantissa, std::int64_t exponent, float& value) {
  return rounds_to_nearest() && exact_decimal_value_at_nearest(mantissa, exponent, value);
}

// Reads a text value as one internal record through a layout made of one F descriptor, such as
// "(F10.5)", parsed by parse_layout: trailing blanks dropped, the first w characters taken, then
// read_fixed_field. Throws RunFailure (no unit attached) on a bad value, and with
// kInvalidLayoutText for any other layout.
float read_internal_record(std::string_view text, std::string_view layout_text);

}  // namespace korvadelin
