// Test support: an independent reference for the fixed-point field, which the tests of
// format_fixed and of the fields written in place judge against.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvadelin::exact_fixed {

// The exact decimal expansion of a float, built with base-10^9 integer arithmetic (the
// mantissa times a power of 2, or times 5^k with the point k places from the right), then
// rounded half to even by hand and laid out by the field rules.

struct ExactDecimal {
  std::string integer;   // at least one digit
  std::string fraction;  // the fraction digits of the exact value (may end in zeros)
};

using Limbs = std::vector<std::uint64_t>;  // little-endian, base 10^9
inline constexpr std::uint64_t kLimbBase = 1'000'000'000;

inline void multiply(Limbs& limbs, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : limbs) {
    const std::uint64_t product = limb * factor + carry;
    limb = product % kLimbBase;
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    limbs.push_back(carry % kLimbBase);
    carry /= kLimbBase;
  }
}

inline void multiply_by_power(Limbs& limbs, std::uint64_t base, int count, int chunk) {
  std::uint64_t chunk_factor = 1;
  for (int i = 0; i < chunk; ++i) chunk_factor *= base;
  for (; count >= chunk; count -= chunk) multiply(limbs, chunk_factor);
  for (; count > 0; --count) multiply(limbs, base);
}

inline std::string limbs_to_decimal(const Limbs& limbs) {
  std::string digits = std::to_string(limbs.back());
  for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
    const std::string part = std::to_string(*it);
    digits += std::string(9 - part.size(), '0') + part;
  }
  return digits;
}

inline ExactDecimal exact_decimal(float magnitude) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const std::uint32_t biased = (bits >> 23) & 0xffu;
  std::uint64_t mantissa = bits & 0x7fffffu;
  int exponent = -149;
  if (biased != 0) {
    mantissa |= 1u << 23;
    exponent = static_cast<int>(biased) - 150;
  }
  Limbs limbs{mantissa};  // below 2^24, one limb
  std::size_t fraction_length = 0;
  if (exponent >= 0) {
    multiply_by_power(limbs, 2, exponent, 29);
  } else {
    multiply_by_power(limbs, 5, -exponent, 13);  // m * 2^-k = m * 5^k / 10^k
    fraction_length = static_cast<std::size_t>(-exponent);
  }
  std::string digits = limbs_to_decimal(limbs);
  if (digits.size() <= fraction_length) {
    digits.insert(0, fraction_length + 1 - digits.size(), '0');
  }
  const std::size_t split = digits.size() - fraction_length;
  return {digits.substr(0, split), digits.substr(split)};
}

// The magnitude rounded half to even at `places` fraction digits: the integer digits without
// leading zeros (none when the integer part is zero), then exactly `places` fraction digits.
struct RoundedDecimal {
  std::string digits;
  std::size_t integer_length;
};

inline RoundedDecimal round_half_even(const ExactDecimal& exact, std::size_t places) {
  std::string kept;
  kept.reserve(exact.integer.size() + places + 1);
  kept.append(exact.integer).append(exact.fraction, 0, places);
  if (exact.fraction.size() < places) kept.append(places - exact.fraction.size(), '0');
  bool round_up = false;
  if (exact.fraction.size() > places) {
    const std::string_view dropped = std::string_view(exact.fraction).substr(places);
    const bool beyond_half = dropped.find_first_not_of('0', 1) != std::string_view::npos;
    if (dropped[0] > '5' || (dropped[0] == '5' && beyond_half)) round_up = true;
    if (dropped[0] == '5' && !beyond_half) round_up = (kept.back() - '0') % 2 == 1;
  }
  if (round_up) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(0, 1, '1');
    } else {
      ++kept[i - 1];
    }
  }
  const std::size_t integer_length = kept.size() - places;
  const std::size_t leading_zeros =
      std::min(kept.find_first_not_of('0'), integer_length);  // all of a zero integer part
  kept.erase(0, leading_zeros);
  return {kept, integer_length - leading_zeros};
}

// `exact` is the exact decimal expansion of the magnitude of a finite `value`.
inline std::string reference_fixed(float value, const ExactDecimal& exact, int width,
                                   int fraction_digits) {
  const auto w = static_cast<std::size_t>(width);
  const std::string stars(w, '*');
  if (std::isnan(value)) return w < 3 ? stars : std::string(w - 3, ' ') + "NaN";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) {
    if (w < 3 || (w == 3 && !sign.empty())) return stars;
    const std::string text = sign + (w > 7 + sign.size() ? "Infinity" : "Inf");
    return std::string(w - text.size(), ' ') + text;
  }
  const auto d = static_cast<std::size_t>(fraction_digits);
  const RoundedDecimal rounded = round_half_even(exact, d);
  const std::size_t length = sign.size() + rounded.digits.size() + 1;
  if (length > w || w == 1 || (w == 2 && !sign.empty())) return stars;
  const bool zero = rounded.integer_length == 0 && length < w;
  std::string field(w - length - (zero ? 1 : 0), ' ');
  field.append(sign).append(zero ? "0" : "");
  field.append(rounded.digits, 0, rounded.integer_length).append(".");
  return field.append(rounded.digits, rounded.integer_length);
}

inline ExactDecimal exact_magnitude(float value) {
  return std::isfinite(value) ? exact_decimal(std::fabs(value)) : ExactDecimal{};
}

inline std::string reference_fixed(float value, int width, int fraction_digits) {
  return reference_fixed(value, exact_magnitude(value), width, fraction_digits);
}

}  // namespace korvadelin::exact_fixed
