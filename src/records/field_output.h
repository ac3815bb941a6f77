// Field output: how one integer, real or text item becomes the characters of its output field.
// Every function appends exactly the field's characters to `out`, or writes them in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvadelin {

// Iw (min_digits < 0: no minimum digit count) or Iw.m. Right-justified; asterisks over the whole
// field when the sign, the leading zeros and the digits do not fit.
void format_integer(std::string& out, std::int32_t value, int width, int min_digits);

// Fw.d from the exact single-precision value: rounded once to d fraction digits, ties to even;
// a lone leading "0" only where there is room; the minus sign kept on a value written as zero;
// NaN, Inf and Infinity by width.
void format_fixed(std::string& out, float value, int width, int fraction_digits);

// The Fw.d field of format_fixed written at `at`, its w bytes, for a finite value of at most 3
// fraction digits and fewer than 2^53 units of the last; false, having written nothing, for any
// other (format_fixed then writes it).
bool put_short_fixed(char* at, float value, int width, int fraction_digits);

// Aw (width < 0: plain A, the value's own length). A shorter width takes the first characters,
// a longer one pads with blanks on the left.
void format_text(std::string& out, std::string_view value, int width);

}  // namespace korvadelin
