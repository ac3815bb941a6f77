#include "records/field_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "run/failure.h"

namespace korvadelin {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The error text of the failure that `read` throws, or "" when it returns.
template <typename Read>
std::string failure_text(Read read) {
  try {
    read();
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.unit_state(), UnitState::kNone);
    return failure.text();
  }
  return "";
}

TEST(ReadIntegerField, ConvertsDigitsSignAndBlanks) {
  struct Case {
    std::string field;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"   -12", -12},
      {" 1 2  ", 12},  // blanks inside the field are ignored, not zeros
      {"0005", 5},
      {"  + ", 0},  // a sign followed only by blanks
      {"  - ", 0},
      {"", 0},
      {"      ", 0},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},  // the one magnitude allowed only after a minus
      {"- 2 147 483 648", -2147483647 - 1},
      {"00000000000000000000000000002147483647", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field \"" + c.field + "\"");
    EXPECT_EQ(read_integer_field(c.field), c.expected);
  }
}

TEST(ReadIntegerField, FailsWithTheFirstProblemMet) {
  struct Case {
    std::string field;
    std::string_view text;
  };
  const Case cases[] = {
      {"   +", kBadIntegerText},  // a sign as the field's last character
      {"-", kBadIntegerText},
      {" 1-2", kBadIntegerText},
      {"12.0", kBadIntegerText},
      {"1\t2", kBadIntegerText},
      {"+-1", kBadIntegerText},
      {"1,2", kBadIntegerText},
      {"12a", kBadIntegerText},
      {" 2147483648", kIntegerOverflowText},
      {"-2147483649", kIntegerOverflowText},
      {"21474836470", kIntegerOverflowText},   // v > limit / 10 before the last digit
      {"99999999999x", kIntegerOverflowText},  // the overflow comes before the letter
      {"x99999999999", kBadIntegerText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field \"" + c.field + "\"");
    EXPECT_EQ(failure_text([&] { read_integer_field(c.field); }), c.text);
  }
}

struct RealCase {
  std::string field;
  int fraction_digits;
  std::uint32_t expected_bits;
};

void expect_reals(const RealCase* begin, const RealCase* end) {
  for (const RealCase* c = begin; c != end; ++c) {
    SCOPED_TRACE("field \"" + c->field + "\" d=" + std::to_string(c->fraction_digits));
    EXPECT_EQ(bits(read_fixed_field(c->field, c->fraction_digits)), c->expected_bits);
  }
}

TEST(ReadFixedField, ConvertsDecimalText) {
  const RealCase cases[] = {
      {"   1013", 1, bits(0x1.953334p+6f)},  // 101.3000030517578125: one implied fraction digit
      {"   1013", 0, bits(1013.0f)},
      {" 1013.2", 1, bits(0x1.fa999ap+9f)},  // a written point overrides d
      {"-999.9", 1, bits(-0x1.f3f334p+9f)},
      {"   -99", 1, bits(-0x1.3cccccp+3f)},  // -9.8999996185302734375
      {"       ", 1, bits(0.0f)},
      {"", 1, bits(0.0f)},
      {"   -.5", 1, bits(-0.5f)},
      {"   -0.", 1, bits(-0.0f)},  // a minus with a zero mantissa keeps its sign
      {"-0", 1, bits(-0.0f)},
      {"-0.0E5", 1, bits(-0.0f)},
      {"-     ", 1, bits(0.0f)},  // a sign with nothing after it is plus zero
      {"     +", 1, bits(0.0f)},
      {"  1 0 ", 1, bits(1.0f)},
      {"  1.E2", 1, bits(100.0f)},
      {"    1E2", 1, bits(10.0f)},            // the implied point applies beside an exponent
      {"    1-2", 1, bits(0x1.0624dep-10f)},  // a sign alone starts the exponent: 0.001
      {"1.0E+03", 1, bits(1000.0f)},
      {"1.5d1", 1, bits(15.0f)},
      {"1.5Q-1", 1, bits(0x1.333334p-3f)},
      {"1.5E +1", 1, bits(15.0f)},  // blanks before the exponent sign are skipped
      {"1.5E+ ", 1, bits(1.5f)},    // a blank remains after the sign: exponent 0
      {"E5", 1, bits(0.0f)},        // no mantissa digits count as zero
      {".", 1, bits(0.0f)},
      {"-+1", 1, bits(-0.0f)},  // the second sign starts the exponent of an empty mantissa
      {"0.000", 3, bits(0.0f)},
      {"000012.5000", 1, bits(12.5f)},
      {"16777217", 0, bits(16777216.0f)},  // 2^24 + 1 is a tie: to the even neighbour
      {"16777219", 0, bits(16777220.0f)},
      {"1234567890123", 3, bits(1234567890.123f)},
  };
  expect_reals(std::begin(cases), std::end(cases));
}

TEST(ReadFixedField, RoundsAtTheEdgesOfTheRange) {
  // 2^-150 (half the smallest subnormal), 1 + 2^-24 and FLT_MAX + half an ulp are ties.
  const std::string half_subnormal =
      "7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909"
      "4181060791015625";
  const std::string one_and_half_ulp = "1.000000059604644775390625";
  const std::string zeros(40, '0');  // pushes the sticky 1 well past 120 significant digits
  const RealCase cases[] = {
      {"1.0E39 ", 1, bits(kInf)},
      {"-1E39", 0, bits(-kInf)},
      {"1e-50", 1, bits(0.0f)},
      {"-1e-50", 1, bits(-0.0f)},
      {"1e-45", 0, 0x00000001u},  // subnormals are not flushed
      {"1e-40", 0, bits(0x1.16c2p-133f)},
      {"3.4028235e38", 0, bits(std::numeric_limits<float>::max())},
      {"340282356779733661637539395458142568447", 0, bits(std::numeric_limits<float>::max())},
      {"340282356779733661637539395458142568448", 0, bits(kInf)},  // tie goes to the even inf
      {half_subnormal + "E-46", 0, bits(0.0f)},
      {half_subnormal + zeros + "1E-46", 0, 0x00000001u},
      {half_subnormal.substr(0, 60) + "E-46", 0, bits(0.0f)},
      {one_and_half_ulp, 0, bits(1.0f)},
      {one_and_half_ulp + zeros + zeros + zeros + "1", 0, bits(0x1.000002p+0f)},
      {one_and_half_ulp + zeros + zeros + zeros + "0", 0, bits(1.0f)},
      {"1E99999999999999999999999", 1, bits(kInf)},  // the exponent saturates, no overflow
      {"-1E-99999999999999999999999", 1, bits(-0.0f)},
      {"0E99999999999999999999999", 1, bits(0.0f)},
      {"1" + std::string(300, '0'), 0, bits(kInf)},
      {"." + std::string(300, '0') + "1E300", 0, bits(0.1f)},
  };
  expect_reals(std::begin(cases), std::end(cases));
}

TEST(ReadFixedField, ReadsSpecialValueWords) {
  const RealCase cases[] = {
      {"    NaN", 1, 0x7FC00000u},
      {"   -nan", 1, 0xFFC00000u},
      {"   -Inf", 1, bits(-kInf)},
      {"+ INFINITY", 1, bits(kInf)},
      {"inf  ", 1, bits(kInf)},
      {"nan(tag1)", 1, 0x7FC00000u},  // a parenthesised tag has no effect
      {"nan()", 1, 0x7FC00000u},
      {"nan(x) y", 1, 0x7FC00000u},  // the word ends at the first blank or parenthesis
      {"inf x", 1, bits(kInf)},
  };
  expect_reals(std::begin(cases), std::end(cases));
}

TEST(ReadFixedField, FailsOnCharactersTheStepsDoNotAllow) {
  const std::string fields[] = {
      // An exponent with nothing after its letter and sign, whatever follows the field.
      "   1.5E",
      "1.5E ",
      "1.5E+",
      "1-",
      // A second point, a stray character, a point or a sign inside the exponent.
      " 12.3.4",
      "1,5",
      "1\t5",
      "1\r",
      "1x",
      "1E2.5",
      "1E2E3",
      "1-+2",
      "1 E2 x",
      // Too short for a word, so the letter fails in the mantissa.
      "NA",
      "in",
      // Words and parentheses: "()" leaves the counter at 2, which inf does not allow.
      "inf(",
      "infinity()",
      "nan(a b)",
      "nan(x",
      "nan)",
      "nan(x)(",
      "nan(.)",
      "inf-",
      "nano",
      "info",
      "Nat",
  };
  for (const std::string& field : fields) {
    SCOPED_TRACE("field \"" + field + "\"");
    EXPECT_EQ(failure_text([&] { read_fixed_field(field, 1); }), kBadRealText);
  }
}

TEST(ReadInternalRecord, ReadsArgumentsThroughOneFDescriptor) {
  struct Case {
    std::string text;
    std::string layout;
    std::uint32_t expected_bits;
  };
  const Case cases[] = {
      {"25.0375   ", "(F10.5)", bits(0x1.90999ap+4f)},  // 25.0375003814697265625
      {"121.5", "(F10.5)", bits(121.5f)},
      {"121", "(F10.5)", bits(0x1.3d31bap-10f)},  // 0.00121: five implied fraction digits
      {"25", "(F10.5)", bits(0x1.0624dep-12f)},
      {"35", "(F10.3)", bits(0x1.1eb852p-5f)},  // 0.035
      {"35.", "(F10.3)", bits(35.0f)},
      {"-0", "(F10.5)", bits(-0.0f)},
      {"          ", "(F10.5)", bits(0.0f)},
      {"", "(F10.5)", bits(0.0f)},
      {"25.5      ", "(F10.5)", bits(25.5f)},
      {"12345678901", "(F10.5)", bits(0x1.81cd6ep+13f)},  // only the first ten characters
      {"1.50000000,x", "(F10.5)", bits(1.5f)},  // what follows the field is never looked at
      {"    25", "( f 10 . 5 )", bits(0x1.0624dep-12f)},
      // The layout is read as every layout is: text after it is never looked at.
      {"1.5", "(F10.5) x", bits(1.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" layout " + c.layout);
    EXPECT_EQ(bits(read_internal_record(c.text, c.layout)), c.expected_bits);
  }
}

TEST(ReadInternalRecord, FailsOnABadValueOrLayout) {
  struct Case {
    std::string text;
    std::string layout;
    std::string_view expected;
  };
  const Case cases[] = {
      {"121,5", "(F10.5)", kBadRealText},  // a comma is an ordinary character here
      {"23.5N", "(F10.5)", kBadRealText},
      {"1.5\r\n", "(F10.5)", kBadRealText},
      {"1.5", "(I10)", "Invalid layout descriptor"},
      {"1.5", "(F10)", "Invalid layout descriptor"},
      {"1.5", "(F10.5", "Invalid layout descriptor"},
      {"1.5", "(F0.5)", "Invalid layout descriptor"},
      {"1.5", "(F99999999999.5)", "Invalid layout descriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\" layout " + c.layout);
    EXPECT_EQ(failure_text([&] { read_internal_record(c.text, c.layout); }), c.expected);
  }
}

// The same decimal value in the plain form that std::from_chars reads, rounded on its own.
float reference_value(const std::string& text) {
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars reports both ends of the range alike; the double tells them apart.
    double wide = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    const float end = std::fabs(wide) >= 1.0 ? kInf : 0.0f;
    return wide < 0 ? -end : end;
  }
  EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
  return value;
}

// A number in [0, count).
int pick(std::mt19937& random, int count) {
  return static_cast<int>(random() % static_cast<std::mt19937::result_type>(count));
}

std::string random_digits(std::mt19937& random, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + pick(random, 10));
  return digits;
}

// Random fields of the shape [sign][digits][.digits][exponent], read with a random d, must give
// the very bits that one conversion of the equivalent plain text gives. Short fields exercise the
// fast path, long ones the kept digits and the sticky digit.
TEST(ReadFixedField, MatchesOneConversionOfTheSameDecimalValue) {
  std::mt19937 random(20240611u);
  for (int n = 0; n < 6000; ++n) {
    const bool long_digits = n % 4 == 3;
    const int max_digits = long_digits ? 200 : 9;
    const int sign = pick(random, 3);
    const std::string whole = random_digits(random, pick(random, max_digits + 1));
    const bool point = pick(random, 2) == 0;
    const std::string fraction = point ? random_digits(random, pick(random, max_digits + 1)) : "";
    const bool has_exponent = n % 3 == 0;
    const int exponent = has_exponent ? pick(random, 121) - 70 : 0;
    const int d = pick(random, 6);
    if (whole.empty() && fraction.empty()) continue;

    std::string field = sign == 1 ? "+" : sign == 2 ? "-" : "";
    field += whole + (point ? "." + fraction : "");
    if (has_exponent) field += "E" + std::to_string(exponent);

    const std::string plain = std::string(sign == 2 ? "-" : "") + "0" + whole + "." + fraction +
                              "e" + std::to_string(exponent - (point ? 0 : d));
    SCOPED_TRACE("field \"" + field + "\" d=" + std::to_string(d));
    ASSERT_EQ(bits(read_fixed_field(field, d)), bits(reference_value(plain)));
  }
}

}  // namespace
}  // namespace korvadelin
