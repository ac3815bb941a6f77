#include "records/field_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace korvadelin {
namespace {

// A single-precision value has at most 39 integer digits and at most 149 nonzero fraction
// digits, so converting with 160 fraction digits loses nothing; any further digits are zeros.
constexpr int kMaxConvertedFractionDigits = 160;
constexpr std::size_t kFixedBufferSize = 256;

// The characters of a field without its padding: sign, leading zeros, the digits (for reals
// the integer digits, the point and the converted fraction digits) and trailing zeros.
struct FieldText {
  std::string_view sign = {};
  std::size_t leading_zeros = 0;
  std::string_view digits = {};
  std::size_t trailing_zeros = 0;

  std::size_t size() const { return sign.size() + leading_zeros + digits.size() + trailing_zeros; }
};

void append_asterisks(std::string& out, std::size_t width) { out.append(width, '*'); }

// Every field kind ends here: the text right-justified in `width` blanks, or asterisks over the
// whole field when it does not fit. The blanks come with the one append; the text overwrites
// the tail of the field.
void append_field(std::string& out, std::size_t width, const FieldText& text) {
  const std::size_t size = text.size();
  if (size > width) {
    append_asterisks(out, width);
    return;
  }
  out.append(width, ' ');
  char* p = out.data() + (out.size() - size);
  p = std::copy(text.sign.begin(), text.sign.end(), p);
  p = std::fill_n(p, text.leading_zeros, '0');
  p = std::copy(text.digits.begin(), text.digits.end(), p);
  std::fill_n(p, text.trailing_zeros, '0');
}

std::string_view view(const char* first, const char* last) {
  return {first, static_cast<std::size_t>(last - first)};
}

void format_nonfinite(std::string& out, std::size_t width, float value) {
  if (std::isnan(value)) {
    append_field(out, width, {.digits = "NaN"});  // a NaN never shows its sign bit
    return;
  }
  // "Infinity" only where the full word and its sign fit; "-Inf" needs four columns, so the
  // negative infinity under width 3 comes out as asterisks.
  const bool negative = std::signbit(value);
  const std::size_t word_limit = negative ? 8 : 7;
  append_field(out, width,
               {.sign = negative ? "-" : "", .digits = width > word_limit ? "Infinity" : "Inf"});
}

// The field of a value of at most kShortFractionDigits fraction digits, appended without the
// general conversion; false, having appended nothing, when `magnitude` (a widened float) is too
// large for this way. A float's 24-bit significand times 10^d (d at most 3, 10 bits) has at most
// 34 bits, so the product is exact in double, and so are its whole part and the part after it:
// the rounding, half to even, is decided exactly and in any rounding mode. The text is built from
// its last digit back, the point `fraction` digits from the end (after the digits when d is 0),
// with the same rules as the general way: a lone "0" before the point only where there is room.
constexpr int kShortFractionDigits = 3;
constexpr double kShortScaleLimit = 0x1p53;
constexpr std::array<double, kShortFractionDigits + 1> kShortScales = {1.0, 10.0, 100.0, 1000.0};
constexpr std::uint32_t kDecimalBase = 10;
constexpr std::uint32_t kTwoDigitBase = 100;

// "00" to "99": two digits at a time, so that a field's digits take half the divisions.
constexpr std::array<char, 2 * kTwoDigitBase> kTwoDigits = [] {
  std::array<char, 2 * kTwoDigitBase> pairs{};
  for (std::uint32_t n = 0; n < kTwoDigitBase; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / kDecimalBase);
    pairs[2 * n + 1] = static_cast<char>('0' + n % kDecimalBase);
  }
  return pairs;
}();

// Writes the digits of `units` (1 at least) backwards from `last`; returns the first.
template <class Unsigned>
char* put_digits_back(char* last, Unsigned units) {
  while (units >= kTwoDigitBase) {
    const auto pair = static_cast<std::size_t>(units % kTwoDigitBase);
    units /= kTwoDigitBase;
    *--last = kTwoDigits[2 * pair + 1];
    *--last = kTwoDigits[2 * pair];
  }
  if (units >= kDecimalBase) {
    *--last = kTwoDigits[2 * static_cast<std::size_t>(units) + 1];
    *--last = kTwoDigits[2 * static_cast<std::size_t>(units)];
  } else {
    *--last = static_cast<char>('0' + units);
  }
  return last;
}

// What a field of few fraction digits holds: asterisks, or the text [first, first + size) after
// blanks. `text` holds the text at its end and blanks before it; `fits_way` false when the value
// is too large for this way.
struct ShortField {
  bool fits_way = false;
  bool asterisks = false;
  const char* first = nullptr;
  std::size_t size = 0;
  char text[24];  // below 2^53: 16 digits, the point, a lone zero and the sign
};

void lay_out_short_fixed(ShortField& field, std::size_t width, bool negative, double magnitude,
                         int fraction) {
  const double scaled = magnitude * kShortScales[static_cast<std::size_t>(fraction)];
  if (!(scaled < kShortScaleLimit)) return;
  field.fits_way = true;
  std::memset(field.text, ' ', sizeof field.text);  // the blanks before the text
  // The whole part through the signed conversions, one instruction each way: scaled is below
  // 2^53 and not negative.
  const auto whole = static_cast<std::int64_t>(scaled);
  const double rest = scaled - static_cast<double>(whole);
  auto units = static_cast<std::uint64_t>(whole);
  if (rest > 0.5 || (rest == 0.5 && units % 2 == 1)) ++units;
  char* const end = field.text + sizeof field.text;
  // From the last digit back: the fraction digits, the point, then the integer digits; a lone
  // "0" before the point is left out, to come back below only where there is room.
  char* first = end;
  for (int k = 0; k < fraction; ++k) {
    *--first = static_cast<char>('0' + units % kDecimalBase);
    units /= kDecimalBase;
  }
  *--first = '.';
  const bool lone_zero = units == 0;
  if (!lone_zero) {
    first = units <= std::numeric_limits<std::uint32_t>::max()
                ? put_digits_back(first, static_cast<std::uint32_t>(units))
                : put_digits_back(first, units);
  }
  std::size_t size = static_cast<std::size_t>(end - first) + (negative ? 1 : 0);
  // A bare "." or "-." is no number, so widths 1 and 2 with a sign show asterisks.
  if (size > width || width == 1 || (width == 2 && negative)) {
    field.asterisks = true;
    return;
  }
  if (lone_zero && size < width) {
    *--first = '0';
    ++size;
  }
  if (negative) *--first = '-';
  field.first = first;
  field.size = size;
}

bool append_short_fixed(std::string& out, std::size_t width, bool negative, double magnitude,
                        int fraction) {
  ShortField field;
  lay_out_short_fixed(field, width, negative, magnitude, fraction);
  if (!field.fits_way) return false;
  if (field.asterisks) {
    append_asterisks(out, width);
    return true;
  }
  if (width <= sizeof field.text) {
    out.append(field.text + (sizeof field.text - width), width);
    return true;
  }
  // The blanks come with the one append; the text overwrites the tail of the field.
  out.append(width, ' ');
  std::copy(field.first, field.first + field.size, out.data() + (out.size() - field.size));
  return true;
}

}  // namespace

void format_integer(std::string& out, std::int32_t value, int width, int min_digits) {
  if (width <= 0) return;
  const auto field_width = static_cast<std::size_t>(width);
  if (min_digits == 0 && value == 0) {
    out.append(field_width, ' ');
    return;
  }
  // The magnitude in unsigned arithmetic, so that -2147483648 has one.
  const bool negative = value < 0;
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = negative ? 0u - bits : bits;
  char digits[10];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const std::string_view digit_text = view(digits, end);
  const auto wanted = static_cast<std::size_t>(std::max(min_digits, 0));
  const std::size_t zeros = wanted > digit_text.size() ? wanted - digit_text.size() : 0;
  append_field(out, field_width,
               {.sign = negative ? "-" : "", .leading_zeros = zeros, .digits = digit_text});
}

void format_fixed(std::string& out, float value, int width, int fraction_digits) {
  if (width <= 0) return;
  const auto field_width = static_cast<std::size_t>(width);
  if (!std::isfinite(value)) {
    format_nonfinite(out, field_width, value);
    return;
  }
  const bool negative = std::signbit(value);
  const int fraction = std::max(fraction_digits, 0);
  const int converted = std::min(fraction, kMaxConvertedFractionDigits);

  const double magnitude = std::fabs(static_cast<double>(value));
  if (converted <= kShortFractionDigits &&
      append_short_fixed(out, field_width, negative, magnitude, converted)) {
    return;
  }
  // The conversion of the widened value rounds the exact binary value once, ties to even.
  char buffer[kFixedBufferSize];
  char* const last = buffer + sizeof buffer - 1;  // room for the point when d is 0
  const auto [end, error] =
      std::to_chars(buffer, last, magnitude, std::chars_format::fixed, converted);
  if (error != std::errc{}) {  // cannot happen: the buffer holds every single-precision value
    append_asterisks(out, field_width);
    return;
  }
  char* text_end = end;
  if (converted == 0) *text_end++ = '.';

  // A lone "0" before the point is dropped; it comes back below only where there is room.
  const char* first = buffer;
  if (buffer[0] == '0' && buffer[1] == '.') ++first;
  const std::string_view digits = view(first, text_end);
  const std::size_t trailing = static_cast<std::size_t>(fraction - converted);

  FieldText text{.sign = negative ? "-" : "", .digits = digits, .trailing_zeros = trailing};
  const std::size_t size = text.size();
  // A bare "." or "-." is no number, so widths 1 and 2 with a sign show asterisks.
  if (size > field_width || field_width == 1 || (field_width == 2 && negative)) {
    append_asterisks(out, field_width);
    return;
  }
  if (first != buffer && size < field_width) text.leading_zeros = 1;
  append_field(out, field_width, text);
}

bool put_short_fixed(char* at, float value, int width, int fraction_digits) {
  if (width <= 0 || fraction_digits < 0 || fraction_digits > kShortFractionDigits ||
      !std::isfinite(value)) {
    return false;
  }
  const auto field_width = static_cast<std::size_t>(width);
  ShortField field;
  lay_out_short_fixed(field, field_width, std::signbit(value),
                      std::fabs(static_cast<double>(value)), fraction_digits);
  if (!field.fits_way) return false;
  if (field.asterisks) {
    std::fill_n(at, field_width, '*');
    return true;
  }
  // The text ends the buffer, blanks before it: a field no wider is the buffer's tail.
  if (field_width <= sizeof field.text) {
    std::memcpy(at, field.text + (sizeof field.text - field_width), field_width);
    return true;
  }
  char* const blanks_end = std::fill_n(at, field_width - field.size, ' ');
  std::copy(field.first, field.first + field.size, blanks_end);
  return true;
}

void format_text(std::string& out, std::string_view value, int width) {
  if (width < 0) {
    out.append(value);
    return;
  }
  const auto field_width = static_cast<std::size_t>(width);
  if (field_width <= value.size()) {
    out.append(value.substr(0, field_width));
    return;
  }
  append_field(out, field_width, {.digits = value});
}

}  // namespace korvadelin
