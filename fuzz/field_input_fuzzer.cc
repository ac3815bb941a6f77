// Fuzz target for numeric field input: arbitrary bytes and any fraction digit count go through
// the integer and real field conversions. Besides not crashing, every result is checked against
// an independent method:
// - an I field of blanks, an optional sign and digits gives the value std::from_chars finds in
//   its digits, or fails with the overflow text when that value passes the 32-bit limit; any
//   other I field fails with the text of the first problem met;
// - an F field of blanks, an optional sign, digits, at most one point and an optional exponent
//   gives, bit for bit, what std::from_chars makes of the same number in normal form
//   ("-123.456e-7", the implied point folded into the exponent); a second point or a stray
//   character fails;
// - the words inf, infinity and nan give the infinities and the quiet NaNs 7FC00000 and FFC00000;
// - an internal record reads like its first ten bytes, trailing blanks dropped.
// The first byte picks the fraction digit count, and whether the rest is used as it is or first
// shaped into the characters of decimal fields, so that the checked forms are reached often.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz_check.h"
#include "records/field_input.h"
#include "run/failure.h"

namespace korvadelin::fuzz {
namespace {

constexpr std::uint32_t kPositiveInfinityBits = 0x7F800000u;
constexpr std::uint32_t kNegativeInfinityBits = 0xFF800000u;
constexpr std::uint32_t kQuietNanBits = 0x7FC00000u;
constexpr std::uint32_t kNegativeQuietNanBits = 0xFFC00000u;

// Exponents beyond this (after the implied point) have no defined result: a run may end with the
// real-field text there, or convert the exact value.
constexpr std::int64_t kDefinedExponentBound = 9999;
constexpr std::int64_t kExponentSaturation = 1'000'000'000'000'000;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_alnum(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
constexpr bool is_exponent_letter(char c) {
  const char l = lower(c);
  return l == 'e' || l == 'd' || l == 'q';
}

std::size_t skip_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// What a conversion did: a value, or a failure with its text.
struct Outcome {
  std::optional<std::uint32_t> bits;  // the real's bits, or the integer as unsigned
  std::string failure;
};

template <class Read>
Outcome outcome_of(Read read) {
  Outcome outcome;
  try {
    outcome.bits = read();
  } catch (const RunFailure& failure) {
    check(failure.unit_state() == UnitState::kNone, "a field failure names no unit");
    outcome.failure = failure.text();
  }
  return outcome;
}

Outcome value(std::uint32_t bits) { return {bits, ""}; }
Outcome failure(std::string_view text) { return {std::nullopt, std::string(text)}; }

// ---- integer fields ----

Outcome expected_integer(std::string_view field) {
  std::size_t i = skip_blanks(field, 0);
  if (i == field.size()) return value(0);
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    if (++i == field.size()) return failure(kBadIntegerText);
  }
  std::string digits;
  bool bad = false;
  for (; i < field.size(); ++i) {
    if (is_digit(field[i])) {
      if (!digits.empty() || field[i] != '0') digits += field[i];
    } else if (field[i] != ' ') {
      bad = true;  // the digits before it still decide an overflow, which comes first
      break;
    }
  }
  std::uint64_t magnitude = 0;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (digits.size() > 10) return failure(kIntegerOverflowText);
  if (!digits.empty()) {
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    check(result.ec == std::errc{}, "from_chars of at most ten digits");
  }
  if (magnitude > limit) return failure(kIntegerOverflowText);
  if (bad) return failure(kBadIntegerText);
  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return value(static_cast<std::uint32_t>(static_cast<std::int32_t>(signed_value)));
}

void check_integer(std::string_view field) {
  const Outcome got =
      outcome_of([&] { return static_cast<std::uint32_t>(read_integer_field(field)); });
  const Outcome expected = expected_integer(field);
  check(got.bits == expected.bits && got.failure == expected.failure, "integer field");
}

// ---- real fields ----

// The model's verdict on a real field.
struct RealExpectation {
  enum Kind { kValue, kFailure, kValueOrFailure, kUnmodelled } kind;
  std::uint32_t bits = 0;
};

std::uint32_t bits_of(float f) { return std::bit_cast<std::uint32_t>(f); }

// Special-value words in the forms checked here: the word, an optional parenthesised tag of
// letters and digits, trailing blanks.
RealExpectation expected_special(std::string_view rest, bool negative) {
  std::size_t word_end = 0;
  while (word_end < rest.size() && is_alnum(rest[word_end])) ++word_end;
  std::string word;
  for (char c : rest.substr(0, word_end)) word += lower(c);
  std::size_t i = word_end;
  bool tag = false;
  if (i < rest.size() && rest[i] == '(') {
    ++i;
    while (i < rest.size() && is_alnum(rest[i])) ++i;
    if (i == rest.size() || rest[i] != ')') return {RealExpectation::kUnmodelled};
    ++i;
    tag = true;
  }
  if (skip_blanks(rest, i) != rest.size()) return {RealExpectation::kUnmodelled};
  if (word == "inf" || word == "infinity") {
    if (tag) return {RealExpectation::kFailure};
    return {RealExpectation::kValue, negative ? kNegativeInfinityBits : kPositiveInfinityBits};
  }
  if (word == "nan") {
    return {RealExpectation::kValue, negative ? kNegativeQuietNanBits : kQuietNanBits};
  }
  return {RealExpectation::kFailure};
}

// The exponent after its letter (or from its sign), in the field's own characters.
std::optional<std::int64_t> lex_exponent(std::string_view field, std::size_t i) {
  i = skip_blanks(field, i);
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i == field.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < field.size(); ++i) {
    if (is_digit(field[i])) {
      value = std::min(value * 10 + (field[i] - '0'), kExponentSaturation);
    } else if (field[i] != ' ') {
      return std::nullopt;
    }
  }
  return negative ? -value : value;
}

// std::from_chars of the number in normal form, with the out-of-range cases settled by the
// number's decimal magnitude: infinity above the largest float, zero below the smallest.
std::uint32_t from_chars_value(bool negative, const std::string& integer,
                               const std::string& fraction, std::int64_t exponent) {
  const std::string digits = integer + fraction;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return bits_of(negative ? -0.0f : 0.0f);
  std::string text = negative ? "-" : "";
  text += (integer.empty() ? "0" : integer) + "." + (fraction.empty() ? "0" : fraction);
  text += "e" + std::to_string(exponent);
  float result = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (ec == std::errc::result_out_of_range) {
    const std::int64_t magnitude =
        static_cast<std::int64_t>(integer.size()) - static_cast<std::int64_t>(first) + exponent;
    result = magnitude > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    if (negative) result = -result;
  } else {
    check(ec == std::errc{} && end == text.data() + text.size(), "from_chars of a normal form");
  }
  return bits_of(result);
}

RealExpectation expected_real(std::string_view field, int fraction_digits) {
  std::size_t i = skip_blanks(field, 0);
  if (i == field.size()) return {RealExpectation::kValue, bits_of(0.0f)};
  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    negative = field[i] == '-';
    i = skip_blanks(field, i + 1);
    if (i == field.size()) return {RealExpectation::kValue, bits_of(0.0f)};  // positive zero
  }
  if (field.size() - i >= 3 && (lower(field[i]) == 'i' || lower(field[i]) == 'n')) {
    return expected_special(field.substr(i), negative);
  }
  std::string integer, fraction;
  bool point = false;
  std::int64_t written_exponent = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (is_digit(c)) {
      (point ? fraction : integer) += c;
    } else if (c == '.') {
      if (point) return {RealExpectation::kFailure};
      point = true;
    } else if (c == ' ') {
      continue;
    } else if (is_exponent_letter(c) || c == '+' || c == '-') {
      const auto exponent = lex_exponent(field, is_exponent_letter(c) ? i + 1 : i);
      if (!exponent) return {RealExpectation::kFailure};
      written_exponent = *exponent;
      break;
    } else {
      return {RealExpectation::kFailure};
    }
  }
  const std::int64_t exponent = written_exponent - (point ? 0 : fraction_digits);
  const std::uint32_t bits = from_chars_value(negative, integer, fraction, exponent);
  if (exponent < -kDefinedExponentBound || exponent > kDefinedExponentBound) {
    return {RealExpectation::kValueOrFailure, bits};
  }
  return {RealExpectation::kValue, bits};
}

void check_real(std::string_view field, int fraction_digits) {
  const Outcome got = outcome_of([&] { return bits_of(read_fixed_field(field, fraction_digits)); });
  check(got.bits.has_value() || got.failure == kBadRealText, "real field failure text");
  const RealExpectation expected = expected_real(field, fraction_digits);
  switch (expected.kind) {
    case RealExpectation::kValue:
      check(got.bits == expected.bits, "real field value");
      break;
    case RealExpectation::kFailure:
      check(!got.bits.has_value(), "real field fails");
      break;
    case RealExpectation::kValueOrFailure:
      check(!got.bits.has_value() || *got.bits == expected.bits, "real field beyond the range");
      break;
    case RealExpectation::kUnmodelled:
      break;
  }
}

// An internal record reads exactly like its first ten bytes with trailing blanks dropped.
void check_internal_record(std::string_view text, int fraction_digits) {
  const char* layout = fraction_digits == 5 ? "(F10.5)" : "( f1 0 . 3 )";
  const Outcome got = outcome_of([&] { return bits_of(read_internal_record(text, layout)); });
  const std::size_t last = text.find_last_not_of(' ');
  const std::string_view record = last == std::string_view::npos ? "" : text.substr(0, last + 1);
  const Outcome direct =
      outcome_of([&] { return bits_of(read_fixed_field(record.substr(0, 10), fraction_digits)); });
  check(got.bits == direct.bits && got.failure == direct.failure, "internal record");
}

// Decimal-field characters made of arbitrary bytes: a prefix of blanks and a sign, a body of
// digits, blanks and points, and an optional exponent in any of its written forms.
std::string shaped_field(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return {};
  const std::uint8_t prefix = data[0], exponent = data[1];
  std::string field(prefix & 3u, ' ');
  static constexpr const char* kSigns[] = {"", "+", "-", ""};
  field += kSigns[(prefix >> 2) & 3u];
  if ((prefix & 16u) != 0) field += ' ';
  static constexpr char kBody[] = "0123456789 .";
  for (std::size_t i = 2; i < size; ++i) field += kBody[data[i] % (sizeof kBody - 1)];
  static constexpr const char* kLetters[] = {"E", "d", "q", ""};
  const unsigned form = (prefix >> 5) & 7u;
  if (form >= 4) {
    field += kLetters[form - 4];
    const bool sign_only = form == 7;
    if ((exponent & 1u) != 0) {
      field += '-';
    } else if ((exponent & 2u) != 0 || sign_only) {
      field += '+';
    }
    field += std::to_string(exponent >> 2);
  }
  return field;
}

// 0 to 31 directly, then steps up to the largest count a layout can hold.
int fraction_digits_from(std::uint8_t selector) {
  const int v = selector >> 2;
  return v < 32 ? v : std::min(9999, (v - 31) * 313);
}

}  // namespace
}  // namespace korvadelin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvadelin::fuzz;
  if (size == 0) return 0;
  const int fraction_digits = fraction_digits_from(data[0]);
  const bool shaped = (data[0] & 2u) != 0;
  const std::string field = shaped ? shaped_field(data + 1, size - 1)
                                   : std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  check_integer(field);
  check_real(field, fraction_digits);
  check_internal_record(field, (data[0] & 1u) != 0 ? 5 : 3);
  return 0;
}
