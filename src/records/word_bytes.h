// Byte helpers that treat 8 bytes of a record as one 64-bit word, the first byte lowest: the
// fixed-column fast paths of reading and writing classify, convert and place up to 8 characters
// of a field at once with them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korvadelin {

// A field is loaded or stored as one word, which may reach 7 bytes past the field; buffers carry
// that many bytes more than they fill.
inline constexpr std::size_t kWordSize = 8;
inline constexpr std::int32_t kWordWidth = 8;

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;
inline constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

// `value` in every byte.
constexpr std::uint64_t every_byte(unsigned char value) { return kOnes * value; }

constexpr std::uint64_t byte_swapped(std::uint64_t word) {
  std::uint64_t swapped = 0;
  for (std::size_t i = 0; i < kWordSize; ++i) swapped = (swapped << 8) | ((word >> (8 * i)) & 0xFF);
  return swapped;
}

// The 8 bytes at `p` as a word whose lowest byte is the first of them.
inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = byte_swapped(word);
  return word;
}

// Stores `word` at `p`, its lowest byte first.
inline void store_word(char* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::big) word = byte_swapped(word);
  std::memcpy(p, &word, sizeof word);
}

// 0x80 in every byte of `word` that is a digit 0 to 9. Exact: no carry crosses from one byte to
// the next, and bytes of 128 and above are no digits.
constexpr std::uint64_t digit_bytes(std::uint64_t word) {
  const std::uint64_t low = word & kLowBits;
  const std::uint64_t at_least_zero = low + every_byte(0x80 - '0');
  const std::uint64_t above_nine = low + every_byte(0x80 - '9' - 1);
  return at_least_zero & ~above_nine & ~word & kHighBits;
}

// The number that 8 digit values (0 to 9, one a byte, the most significant in the lowest byte)
// stand for: pairs, then quadruples, then the whole. Each step is one multiplication that adds
// every lane times its weight to the lane above it, and a shift that keeps those sums.
constexpr std::uint32_t eight_digit_value(std::uint64_t values) {
  values = ((values * (10 * 0x100 + 1)) >> 8) & 0x00FF00FF00FF00FFu;
  values = ((values * (100 * 0x10000 + 1)) >> 16) & 0x0000FFFF0000FFFFu;
  return static_cast<std::uint32_t>((values * (10000 * 0x100000000u + 1)) >> 32);
}
static_assert(eight_digit_value(0x0807060504030201u) == 12345678);
static_assert(eight_digit_value(0x0909090909090909u) == 99999999);

// Multiplications that stand for divisions, exact over the ranges eight_digits uses them on.
inline constexpr std::uint64_t kHundredthFactor = 10486;  // a * 10486 >> 20 == a / 100, a < 10^4
inline constexpr std::uint64_t kTenthFactor = 103;        // a * 103 >> 10 == a / 10, a < 100

constexpr bool division_factors_are_exact() {
  for (std::uint64_t a = 0; a < 10000; ++a) {
    if (((a * kHundredthFactor) >> 20) != a / 100) return false;
  }
  for (std::uint64_t a = 0; a < 100; ++a) {
    if (((a * kTenthFactor) >> 10) != a / 10) return false;
  }
  return true;
}
static_assert(division_factors_are_exact());

// The 8 decimal digit values of `value` (below 10^8), one a byte, the most significant in the
// lowest byte: the inverse of eight_digit_value. Split into halves, then quarters, then digits,
// all lanes of a step at once.
constexpr std::uint64_t eight_digits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t high_quarters = ((halves * kHundredthFactor) >> 20) & 0x0000007F0000007Fu;
  const std::uint64_t quarters = high_quarters | ((halves - high_quarters * 100) << 16);
  const std::uint64_t tens = ((quarters * kTenthFactor) >> 10) & 0x000F000F000F000Fu;
  return tens | ((quarters - tens * 10) << 8);
}

}  // namespace korvadelin
