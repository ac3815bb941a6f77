#include "records/field_input.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

#include "records/layout.h"
#include "run/failure.h"

namespace korvadelin {
namespace {

// A float's rounding boundaries (midpoints between neighbours, and half the smallest subnormal)
// have at most 113 significant decimal digits, so the first 120 digits of a longer mantissa plus
// one nonzero digit standing for any nonzero rest round exactly as the whole digit string does.
constexpr int kKeptDigits = 120;

// Written exponents saturate here; any larger magnitude already puts the value beyond the range of
// a float, whatever the mantissa, since a field's length is far below this many digits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

// Outside these decimal magnitudes (the value lies in [10^(m-1), 10^m)) a float is certainly
// infinite (10^40 > 3.4e38) or zero (10^-50 < 2^-150, half the smallest subnormal).
constexpr std::int64_t kInfiniteMagnitude = 40;
constexpr std::int64_t kZeroMagnitude = -50;

constexpr std::uint32_t kQuietNanBits = 0x7FC00000u;
constexpr std::uint32_t kNegativeQuietNanBits = 0xFFC00000u;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char to_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

constexpr bool is_exponent_letter(char c) {
  switch (c) {
    case 'E':
    case 'e':
    case 'D':
    case 'd':
    case 'Q':
    case 'q':
      return true;
    default:
      return false;
  }
}

constexpr std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

[[noreturn]] void fail_integer() { fail(KORVADELIN_HERE, std::string(kBadIntegerText)); }
[[noreturn]] void fail_overflow() { fail(KORVADELIN_HERE, std::string(kIntegerOverflowText)); }
[[noreturn]] void fail_real() { fail(KORVADELIN_HERE, std::string(kBadRealText)); }

// The lexed form of a real field's number: value = digits * 10^exponent, with the sign.
struct DecimalNumber {
  bool negative = false;
  int digit_count = 0;         // significant digits held in `digits` (no leading zeros)
  std::uint64_t mantissa = 0;  // the digits as an integer, while there are at most 19 of them
  std::int64_t exponent = 0;
  // The digits, then room for "e" and the exponent when the text goes to from_chars.
  char digits[kKeptDigits + 1 + 24];
};

constexpr bool equals_lower(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (to_lower(word[i]) != lower[i]) return false;
  }
  return true;
}

float with_sign(bool negative, float magnitude) { return negative ? -magnitude : magnitude; }

// The word of a special value, from its first letter to the end of the field. The parenthesis
// counter only ever climbs to 2 in an accepted field, so anything above fails at once.
float read_special_value(std::string_view rest, bool negative) {
  int depth = 0;
  std::size_t word_end = rest.size();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '(') {
      if (++depth > 2) fail_real();
    } else if (c == ')') {
      if (depth != 1) fail_real();
      depth = 2;
    } else if (c == ' ') {
      if (depth == 1) fail_real();
    } else if (!is_letter(c) && !is_digit(c)) {
      fail_real();
    }
    if ((c == ' ' || c == '(') && word_end == rest.size()) word_end = i;
  }
  if (depth == 1) fail_real();
  const std::string_view word = rest.substr(0, word_end);
  if (equals_lower(word, "inf") || equals_lower(word, "infinity")) {
    if (depth == 2) fail_real();
    return with_sign(negative, std::numeric_limits<float>::infinity());
  }
  if (equals_lower(word, "nan")) {
    return std::bit_cast<float>(negative ? kNegativeQuietNanBits : kQuietNanBits);
  }
  fail_real();
}

// The exponent from `i`, which is at its sign when the mantissa ended with one, else just after
// the exponent letter. Only the field's own characters are looked at.
std::int64_t lex_exponent(std::string_view field, std::size_t i) {
  i = skip_blanks(field, i);
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  if (i == field.size()) fail_real();
  std::int64_t value = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (is_digit(c)) {
      value = std::min(value * 10 + (c - '0'), kExponentCap);
    } else if (c != ' ') {
      fail_real();
    }
  }
  return negative ? -value : value;
}

// Lexes the mantissa from `i` and any exponent after it into `number`.
void lex_decimal(std::string_view field, std::size_t i, int fraction_digits,
                 DecimalNumber& number) {
  bool point = false;
  bool sticky = false;
  std::int64_t scale = 0;  // power of ten that the digit string is multiplied by
  std::int64_t written_exponent = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (is_digit(c)) {
      if (point) --scale;
      if (number.digit_count == 0 && c == '0') continue;
      if (number.digit_count < kKeptDigits) {
        number.digits[number.digit_count++] = c;
        if (number.digit_count <= 19) {
          number.mantissa = number.mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        }
      } else {
        ++scale;
        sticky = sticky || c != '0';
      }
    } else if (c == '.') {
      if (point) fail_real();
      point = true;
    } else if (c == ' ') {
      continue;
    } else if (is_exponent_letter(c)) {
      written_exponent = lex_exponent(field, i + 1);
      break;
    } else if (c == '+' || c == '-') {
      written_exponent = lex_exponent(field, i);
      break;
    } else {
      fail_real();
    }
  }
  if (sticky) {
    number.digits[number.digit_count++] = '1';
    --scale;
  }
  if (!point) scale -= fraction_digits;
  number.exponent = scale + written_exponent;
}

// One correctly rounded conversion of a nonzero digit string, without its sign.
float convert_magnitude(DecimalNumber& number) {
  float exact = 0.0f;
  // The mantissa is kept while there are at most 19 digits.
  if (number.digit_count <= 19 && exact_decimal_value(number.mantissa, number.exponent, exact)) {
    return exact;
  }
  const std::int64_t magnitude = number.digit_count + number.exponent;
  if (magnitude > kInfiniteMagnitude) return std::numeric_limits<float>::infinity();
  if (magnitude < kZeroMagnitude) return 0.0f;
  char* const end = number.digits + sizeof number.digits;
  char* p = number.digits + number.digit_count;
  *p++ = 'e';
  p = std::to_chars(p, end, number.exponent).ptr;
  float value = 0.0f;
  const auto result = std::from_chars(number.digits, p, value);
  // from_chars leaves the value alone when it rounds beyond the finite range or to zero.
  if (result.ec == std::errc::result_out_of_range) {
    return magnitude >= 1 ? std::numeric_limits<float>::infinity() : 0.0f;
  }
  return value;
}

}  // namespace

std::int32_t read_integer_field(std::string_view field) {
  std::size_t i = skip_blanks(field, 0);
  if (i == field.size()) return 0;
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    if (++i == field.size()) fail_integer();
  }
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (!is_digit(c)) fail_integer();
    const auto digit = static_cast<std::uint32_t>(c - '0');
    if (magnitude > limit / 10 || magnitude * 10 + digit > limit) fail_overflow();
    magnitude = magnitude * 10 + digit;
  }
  const std::int64_t value = negative ? -std::int64_t{magnitude} : std::int64_t{magnitude};
  return static_cast<std::int32_t>(value);
}

float read_fixed_field(std::string_view field, int fraction_digits) {
  std::size_t i = skip_blanks(field, 0);
  if (i == field.size()) return 0.0f;
  DecimalNumber number;
  if (field[i] == '+' || field[i] == '-') {
    number.negative = field[i] == '-';
    i = skip_blanks(field, i + 1);
    // A sign with nothing after it reads as zero, positive even after a minus.
    if (i == field.size()) return 0.0f;
  }
  if (field.size() - i >= 3) {
    const char c = to_lower(field[i]);
    if (c == 'i' || c == 'n') return read_special_value(field.substr(i), number.negative);
  }
  lex_decimal(field, i, fraction_digits, number);
  if (number.digit_count == 0) return with_sign(number.negative, 0.0f);
  return with_sign(number.negative, convert_magnitude(number));
}

float read_internal_record(std::string_view text, std::string_view layout_text) {
  const Layout layout = parse_layout(layout_text);
  if (layout.steps.size() != 1 || layout.steps[0].kind != StepKind::kReal) {
    fail(KORVADELIN_HERE, std::string(kInvalidLayoutText));
  }
  const Step& step = layout.steps[0];
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view record =
      last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
  return read_fixed_field(record.substr(0, static_cast<std::size_t>(step.width)), step.digits);
}

}  // namespace korvadelin
