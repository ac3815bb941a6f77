#include "records/field_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "exact_fixed.h"

namespace korvadelin {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kNegativeNaN = std::bit_cast<float>(0xffc00000u);

// Every conversion runs on a string that already holds text, so each case also checks that the
// field is appended and nothing before it is touched.
constexpr std::string_view kPrefix = "<prefix>";

std::string field_after_prefix(const std::string& out) {
  EXPECT_EQ(out.substr(0, kPrefix.size()), kPrefix);
  return out.substr(kPrefix.size());
}

std::string integer_field(std::int32_t value, int width, int min_digits) {
  std::string out(kPrefix);
  format_integer(out, value, width, min_digits);
  return field_after_prefix(out);
}

std::string fixed_field(float value, int width, int fraction_digits) {
  std::string out(kPrefix);
  format_fixed(out, value, width, fraction_digits);
  return field_after_prefix(out);
}

std::string text_field(std::string_view value, int width) {
  std::string out(kPrefix);
  format_text(out, value, width);
  return field_after_prefix(out);
}

constexpr int kPlain = -1;  // Iw without a minimum digit count

struct IntegerCase {
  std::int32_t value;
  int width;
  int min_digits;
  std::string_view expected;
};

TEST(FormatInteger, WorkedExamples) {
  const IntegerCase cases[] = {
      {0, 7, kPlain, "      0"},
      {32767, 7, kPlain, "  32767"},
      {-45, 7, kPlain, "    -45"},
      {-999999, 7, kPlain, "-999999"},
      {-1000000, 7, kPlain, "*******"},
      {10000000, 7, kPlain, "*******"},
      {5, 2, 2, "05"},
      {0, 2, 2, "00"},
      {-1, 2, 2, "**"},
      {100, 2, 2, "**"},
      {9999, 5, 5, "09999"},
      {0, 5, 5, "00000"},
      {-1, 5, 5, "*****"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " I" << c.width << "." << c.min_digits);
    EXPECT_EQ(integer_field(c.value, c.width, c.min_digits), c.expected);
  }
}

TEST(FormatInteger, SignZerosAndExtremes) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const IntegerCase cases[] = {
      {kMin, 11, kPlain, "-2147483648"},
      {kMin, 12, kPlain, " -2147483648"},
      {kMin, 10, kPlain, "**********"},
      {kMax, 10, kPlain, "2147483647"},
      {kMin, 13, 12, "-002147483648"},
      {-7, 5, 3, " -007"},  // the minimum digit count does not include the sign
      {-7, 4, 4, "****"},
      {0, 3, 0, "   "},  // m = 0 writes a zero as blanks only
      {5, 3, 0, "  5"},
      {-5, 3, 0, " -5"},
      {0, 3, 1, "  0"},
      {0, 3, kPlain, "  0"},
      {5, 2, 3, "**"},  // more digits demanded than the field holds
      {5, 1, kPlain, "5"},
      {-5, 1, kPlain, "*"},
      {5, 0, kPlain, ""},
      {5, -3, kPlain, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " I" << c.width << "." << c.min_digits);
    EXPECT_EQ(integer_field(c.value, c.width, c.min_digits), c.expected);
  }
}

TEST(FormatInteger, WideFieldsAndDigitCounts) {
  const std::string field = integer_field(-5, 1000000, 999999);
  EXPECT_EQ(field, "-" + std::string(999998, '0') + "5");
  EXPECT_EQ(integer_field(42, 1000000, kPlain), std::string(999998, ' ') + "42");
  EXPECT_EQ(integer_field(42, 3, 1000000), "***");
}

struct RealExample {
  float value;
  std::string_view f72;
  std::string_view f62;
};

TEST(FormatFixed, WorkedExamplesUnderF72AndF62) {
  // Each literal is the single-precision value nearest to the decimal; the rounding works on
  // that stored value (24.995f is 24.9950008..., 121.505f is 121.50499...).
  const RealExample cases[] = {
      {24.99f, "  24.99", " 24.99"},   {25.0f, "  25.00", " 25.00"},
      {24.995f, "  25.00", " 25.00"},  {24.945f, "  24.94", " 24.94"},
      {24.125f, "  24.12", " 24.12"},  {24.375f, "  24.38", " 24.38"},
      {121.51f, " 121.51", "121.51"},  {121.505f, " 121.50", "121.50"},
      {123.456f, " 123.46", "123.46"}, {99.5f, "  99.50", " 99.50"},
      {99.995f, " 100.00", "100.00"},  {999.995f, " 999.99", "999.99"},
      {1000.0f, "1000.00", "******"},  {9999.995f, "*******", "******"},
      {0.5f, "   0.50", "  0.50"},     {0.004f, "   0.00", "  0.00"},
      {-0.0f, "  -0.00", " -0.00"},    {-0.004f, "  -0.00", " -0.00"},
      {-99.99f, " -99.99", "-99.99"},  {-121.5f, "-121.50", "******"},
      {kNaN, "    NaN", "   NaN"},     {kInf, "    Inf", "   Inf"},
      {-kInf, "   -Inf", "  -Inf"},    {9999.99f, "9999.99", "******"},
      {-999.99f, "-999.99", "******"}, {999.99f, " 999.99", "999.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << c.value);
    EXPECT_EQ(fixed_field(c.value, 7, 2), c.f72);
    EXPECT_EQ(fixed_field(c.value, 6, 2), c.f62);
  }
}

struct FixedCase {
  float value;
  int width;
  int fraction_digits;
  std::string_view expected;
};

TEST(FormatFixed, NarrowFieldsAndTheLeadingZero) {
  const FixedCase cases[] = {
      {-0.5f, 4, 2, "-.50"},  // no room for the "0"
      {0.5f, 4, 2, "0.50"},
      {0.5f, 3, 2, ".50"},
      {-0.5f, 3, 2, "***"},
      {0.5f, 2, 2, "**"},
      {0.0f, 2, 0, "0."},
      {0.0f, 1, 0, "*"},  // a bare "." is no number
      {-0.0f, 2, 0, "**"},
      {-0.0f, 3, 0, "-0."},
      {0.4f, 2, 0, "0."},
      {-0.4f, 3, 0, "-0."},  // rounds to zero and keeps its sign
      {0.5f, 2, 0, "0."},    // ties go to the even digit
      {1.5f, 2, 0, "2."},
      {2.5f, 3, 0, " 2."},
      {-3.5f, 3, 0, "-4."},
      {7.0f, 1, 0, "*"},
      {0.96f, 3, 1, "1.0"},  // the rounding carries into the integer part
      {-9.96f, 5, 1, "-10.0"},
      {1e10f, 15, 2, " 10000000000.00"},
      {std::numeric_limits<float>::max(), 41, 0, " 340282346638528859811704183484516925440."},
      {std::numeric_limits<float>::max(), 39, 0, "***************************************"},
      {std::numeric_limits<float>::denorm_min(), 10, 8, "0.00000000"},
      {-std::numeric_limits<float>::denorm_min(), 10, 8, "-.00000000"},
      {1.0f, 0, 2, ""},
      {1.0f, -4, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hexfloat << c.value << " F" << c.width << "." << c.fraction_digits);
    EXPECT_EQ(fixed_field(c.value, c.width, c.fraction_digits), c.expected);
  }
}

TEST(FormatFixed, NonFiniteWordsByWidth) {
  const FixedCase cases[] = {
      {kNaN, 1, 2, "*"},
      {kNaN, 2, 2, "**"},
      {kNaN, 3, 2, "NaN"},
      {kNegativeNaN, 4, 2, " NaN"},  // a NaN never shows a sign
      {kNegativeNaN, 3, 0, "NaN"},
      {kInf, 2, 2, "**"},
      {kInf, 3, 2, "Inf"},
      {kInf, 7, 2, "    Inf"},
      {kInf, 8, 2, "Infinity"},
      {kInf, 9, 3, " Infinity"},
      {-kInf, 2, 2, "**"},
      {-kInf, 3, 2, "***"},
      {-kInf, 4, 2, "-Inf"},
      {-kInf, 8, 2, "    -Inf"},
      {-kInf, 9, 2, "-Infinity"},
      {-kInf, 10, 200, " -Infinity"},
      {kNaN, 0, 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " F" << c.width << "." << c.fraction_digits);
    EXPECT_EQ(fixed_field(c.value, c.width, c.fraction_digits), c.expected);
  }
}

TEST(FormatFixed, DeepFractionDigits) {
  // 2^-149 and 3 * 2^-149: 44 zeros after the point, then 105 digits ending in 5.
  const std::string zeros(44, '0');
  const std::string one =
      "140129846432481707092372958328991613128026194187651577175706828388979"
      "108268586060148663818836212158203125";
  const std::string three =
      "420389539297445121277118874986974839384078582562954731527120485166"
      "937324805758180445991456508636474609375";
  const float smallest = std::numeric_limits<float>::denorm_min();
  // Digits past the 160 that are converted come out as zeros.
  EXPECT_EQ(fixed_field(smallest, 400, 300),
            std::string(98, ' ') + "0." + zeros + one + std::string(151, '0'));
  // Exact ties at the 148th digit go to the even digit: ...3125 stays ...312, ...9375 rises.
  EXPECT_EQ(fixed_field(smallest, 151, 148), " 0." + zeros + one.substr(0, 104));
  EXPECT_EQ(fixed_field(-3 * smallest, 151, 148), "-0." + zeros + three.substr(0, 103) + "8");
  EXPECT_EQ(fixed_field(-0.25f, 1000005, 1000000), "  -0.25" + std::string(999998, '0'));
  EXPECT_EQ(fixed_field(1.0f, 5, 1000000), "*****");
}

using exact_fixed::exact_decimal;
using exact_fixed::exact_magnitude;
using exact_fixed::ExactDecimal;
using exact_fixed::reference_fixed;

TEST(FormatFixed, ReferenceAgreesWithWorkedExamples) {
  // The reference itself must reproduce the documented results before it judges anything.
  EXPECT_EQ(reference_fixed(24.125f, 7, 2), "  24.12");
  EXPECT_EQ(reference_fixed(24.995f, 6, 2), " 25.00");
  EXPECT_EQ(reference_fixed(121.505f, 6, 2), "121.50");
  EXPECT_EQ(reference_fixed(99.995f, 7, 2), " 100.00");
  EXPECT_EQ(reference_fixed(-0.004f, 7, 2), "  -0.00");
  EXPECT_EQ(reference_fixed(-0.5f, 4, 2), "-.50");
  EXPECT_EQ(exact_decimal(24.945f).integer, "24");
  EXPECT_EQ(exact_decimal(24.945f).fraction, "9449996948242187500");
}

// Draws values of three kinds: any bit pattern (every exponent, both signs, subnormals, NaN and
// infinities), values of the magnitudes that fields of a few digits hold, and short binary
// fractions, which land exactly on rounding ties, with their neighbours one unit away.
float random_value(std::mt19937& engine) {
  std::uniform_int_distribution<std::uint32_t> any_bits;
  const std::uint32_t pattern = any_bits(engine);
  switch (pattern % 3) {
    case 0:
      return std::bit_cast<float>(any_bits(engine));
    case 1: {
      std::uniform_int_distribution<std::uint32_t> exponent(127 - 16, 127 + 16);
      const std::uint32_t sign = pattern & 0x80000000u;
      return std::bit_cast<float>(sign | exponent(engine) << 23 | (any_bits(engine) & 0x7fffffu));
    }
    default: {
      std::uniform_int_distribution<int> numerator(-(1 << 20), 1 << 20);
      std::uniform_int_distribution<int> shift(0, 12);
      std::uniform_int_distribution<int> neighbour(-1, 1);
      const float tie = std::ldexp(static_cast<float>(numerator(engine)), -shift(engine));
      const int step = neighbour(engine);
      if (step == 0) return tie;
      return std::nextafter(tie, step > 0 ? kInf : -kInf);
    }
  }
}

TEST(FormatFixed, RandomValuesMatchExactDecimalReference) {
  struct Descriptor {
    int width;
    int fraction_digits;
  };
  const Descriptor descriptors[] = {{7, 2},  {6, 2},     {12, 5},    {50, 30},   {60, 45},
                                    {10, 0}, {4, 2},     {3, 1},     {2, 0},     {1, 0},
                                    {9, 3},  {155, 148}, {200, 160}, {230, 180}, {8, 1},
                                    {8, 2},  {5, 3},     {20, 3},    {7, 0}};
  std::mt19937 engine(20240611);
  constexpr int kSamples = 200000;
  int mismatches = 0;
  std::string actual;
  for (int i = 0; i < kSamples && mismatches < 10; ++i) {
    const float value = random_value(engine);
    const ExactDecimal exact = exact_magnitude(value);
    for (const auto& f : descriptors) {
      const std::string expected = reference_fixed(value, exact, f.width, f.fraction_digits);
      actual.clear();
      format_fixed(actual, value, f.width, f.fraction_digits);
      // The field written in place, where that way takes it, is the same.
      char field[256];
      if (put_short_fixed(field, value, f.width, f.fraction_digits) &&
          std::string(field, static_cast<std::size_t>(f.width)) != expected) {
        actual = "in place: " + std::string(field, static_cast<std::size_t>(f.width));
      }
      if (actual != expected) {
        ++mismatches;
        ADD_FAILURE() << std::hexfloat << value << " F" << f.width << "." << f.fraction_digits
                      << ": got \"" << actual << "\", expected \"" << expected << "\"";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(FormatFixed, ValuesAroundEveryHalfUnitMatchExactDecimalReference) {
  // The values of AERMET's F8.1 and F8.2 columns and the converter's F7.2 and F6.2 near each
  // rounding boundary: (2k + 1) / 2 units of the last digit, and the floats on either side of it;
  // negatives alike, and the widths a digit too narrow; appended and written in place.
  struct Descriptor {
    int width;
    int fraction_digits;
    double unit;
    int halves;  // boundaries tried: 0 to halves - 1
  };
  const Descriptor descriptors[] = {{8, 1, 0.1, 20000},  {8, 2, 0.01, 20000}, {7, 2, 0.01, 20000},
                                    {6, 2, 0.01, 20000}, {5, 3, 0.001, 2000}, {6, 0, 1.0, 2000}};
  int mismatches = 0;
  std::string actual;
  for (const Descriptor& f : descriptors) {
    for (int half = 0; half < f.halves && mismatches < 10; ++half) {
      const auto boundary = static_cast<float>((half + 0.5) * f.unit * (half % 7 == 0 ? 997 : 1));
      for (const float near :
           {std::nextafter(boundary, -kInf), boundary, std::nextafter(boundary, kInf)}) {
        for (const float value : {near, -near}) {
          for (const int width : {f.width, f.width - 2}) {
            const std::string expected = reference_fixed(value, width, f.fraction_digits);
            actual.clear();
            format_fixed(actual, value, width, f.fraction_digits);
            char field[16];
            if (!put_short_fixed(field, value, width, f.fraction_digits)) {
              actual = "not written in place";
            } else if (std::string(field, static_cast<std::size_t>(width)) != expected) {
              actual = "in place: " + std::string(field, static_cast<std::size_t>(width));
            }
            if (actual != expected) {
              ++mismatches;
              ADD_FAILURE() << std::hexfloat << value << " F" << width << "." << f.fraction_digits
                            << ": got \"" << actual << "\", expected \"" << expected << "\"";
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

struct TextCase {
  std::string_view value;
  int width;
  std::string_view expected;
};

TEST(FormatText, CutsOrPadsToTheWidth) {
  using namespace std::string_view_literals;
  const TextCase cases[] = {
      {"MAR ", 4, "MAR "},  // trailing blanks of the value stay
      {"NONE", 2, "NO"},
      {"ms", 5, "   ms"},
      {"A", -1, "A"},  // plain A: the value's own length
      {"NONE", -1, "NONE"},
      {"", 3, "   "},
      {"ms", 0, ""},
      {"\xe6\x97\xa5\0\xff"sv, 5, "\xe6\x97\xa5\0\xff"sv},  // bytes copied as they come
      {"\xe6\x97\xa5"sv, 2, "\xe6\x97"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.value << "\" A" << c.width);
    EXPECT_EQ(text_field(c.value, c.width), c.expected);
  }
}

}  // namespace
}  // namespace korvadelin
