// Numeric field input: the characters of one I or F field, or of one argument field, become a
// 32-bit integer or a single-precision real, or the run ends with the field's error text.
#pragma once

#include <cstdint>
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

// Reads a text value as one internal record through a layout made of one F descriptor, such as
// "(F10.5)": trailing blanks dropped, the first w characters taken, then read_fixed_field.
// Throws RunFailure (no unit attached) on a bad value.
float read_internal_record(std::string_view text, std::string_view layout_text);

}  // namespace korvadelin
