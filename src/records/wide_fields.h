// The fields of a fixed line that its plan's check accepted, converted four at a time with AVX2
// where the processor and compiler have it (KORVADELIN_WIDE_FIELDS): the steps of
// planned_fields.h, one field in each 64-bit lane.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVADELIN_WIDE_FIELDS 1
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "records/fixed_lines.h"
#include "records/input_item.h"
#include "records/layout.h"
#include "records/line_plan.h"
#include "records/planned_fields.h"
#include "records/word_bytes.h"

namespace korvadelin {

#if defined(KORVADELIN_WIDE_FIELDS)
// Four fields of a fixed line at once (AVX2): fields kFirst to kFirst + 3 (those beyond the line
// are left out), each in one 64-bit lane as the word that ends with its last column, converted
// by the steps of fixed_digits and put_fixed_field with each lane's masks and weights: digit
// pairs by multiply-add, then pairs of pairs, then the two halves.
template <const auto& kColumns, std::size_t kFirst>
struct FieldGroup {
  static constexpr std::size_t kCount = std::min<std::size_t>(4, kColumns.size() - kFirst);
  // A lane's constant for each field of the group, 0 beyond it.
  template <class Make>
  static constexpr std::array<std::uint64_t, 4> lanes(Make make) {
    std::array<std::uint64_t, 4> values{};
    for (std::size_t k = 0; k < kCount; ++k) values[k] = make(kColumns[kFirst + k]);
    return values;
  }
  static constexpr std::uint64_t field_bytes(const FixedColumn& column) {
    return ~std::uint64_t{0} << (8 * (kWordWidth - column.width));
  }
  static constexpr auto kValues =
      lanes([](const FixedColumn& column) { return field_bytes(column) & kLowBits; });
  static constexpr auto kSigns =
      lanes([](const FixedColumn& column) { return field_bytes(column) & kHighBits; });
  static constexpr bool has_point(const FixedColumn& column) {
    return column.kind == StepKind::kReal && column.digits > 0;
  }
  static constexpr auto kBeforePoint = lanes([](const FixedColumn& column) {
    return has_point(column) ? (std::uint64_t{1} << (8 * (kWordWidth - 1 - column.digits))) - 1
                             : std::uint64_t{0};
  });
  // 10^d in the lane's low half as a float's bits, 1.0 elsewhere.
  static constexpr auto kScales = lanes([](const FixedColumn& column) {
    float scale = 1.0f;
    for (std::int32_t d = 0; d < column.digits && column.kind == StepKind::kReal; ++d) {
      scale *= 10.0f;
    }
    return std::uint64_t{std::bit_cast<std::uint32_t>(1.0f)} << 32 |
           std::bit_cast<std::uint32_t>(scale);
  });
  static constexpr bool kAnyPoint = [] {
    for (std::size_t k = 0; k < kCount; ++k) {
      if (has_point(kColumns[kFirst + k])) return true;
    }
    return false;
  }();
  static constexpr bool kAnyReal = [] {
    for (std::size_t k = 0; k < kCount; ++k) {
      if (kColumns[kFirst + k].kind == StepKind::kReal) return true;
    }
    return false;
  }();
};

template <std::size_t kSize>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i lane_vector(
    const std::array<std::uint64_t, kSize>& lanes) {
  return _mm256_set_epi64x(static_cast<long long>(lanes[3]), static_cast<long long>(lanes[2]),
                           static_cast<long long>(lanes[1]), static_cast<long long>(lanes[0]));
}

// Converts the fields of one group and sets their kept items; false for an item of the wrong
// kind.
template <const auto& kColumns, std::size_t kFirst>
[[gnu::target("avx2"), gnu::always_inline]] inline bool put_field_group(
    const LineDigits& digits, std::span<const InputItem> items) {
  using Group = FieldGroup<kColumns, kFirst>;
  constexpr std::size_t kCount = Group::kCount;
  // A checked-only item's field is converted with the others and its value dropped.
  const char* const base = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront - kWordSize;
  std::array<long long, 4> words{};
  for (std::size_t k = 0; k < kCount; ++k) {
    words[k] = static_cast<long long>(
        load_word(base + static_cast<std::size_t>(kColumns[kFirst + k].end())));
  }
  const __m256i word = _mm256_set_epi64x(words[3], words[2], words[1], words[0]);
  __m256i values = _mm256_and_si256(word, lane_vector(Group::kValues));
  if constexpr (Group::kAnyPoint) {
    const __m256i before = _mm256_and_si256(values, lane_vector(Group::kBeforePoint));
    values = _mm256_or_si256(_mm256_xor_si256(values, before), _mm256_slli_epi64(before, 8));
  }
  // Each lane's digits, the most significant in its lowest byte, zeros before them.
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  const __m256i magnitude = _mm256_add_epi64(_mm256_mul_epu32(fours, _mm256_set1_epi64x(10000)),
                                             _mm256_srli_epi64(fours, 32));
  const __m256i signs = _mm256_and_si256(word, lane_vector(Group::kSigns));
  const __m256i negative =
      _mm256_cmpgt_epi64(_mm256_sad_epu8(signs, _mm256_setzero_si256()), _mm256_setzero_si256());
  alignas(32) std::array<std::int32_t, 8> integers{};
  _mm256_store_si256(reinterpret_cast<__m256i*>(integers.data()),
                     _mm256_sub_epi64(_mm256_xor_si256(magnitude, negative), negative));
  alignas(32) std::array<float, 8> reals{};
  if constexpr (Group::kAnyReal) {
    // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
    const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(magnitude),
                                          _mm256_castsi256_ps(lane_vector(Group::kScales)));
    const __m256i sign_bits = _mm256_and_si256(negative, _mm256_set1_epi64x(0x80000000));
    _mm256_store_ps(reals.data(), _mm256_xor_ps(quotient, _mm256_castsi256_ps(sign_bits)));
  }
  for (std::size_t k = 0; k < kCount; ++k) {
    if (!store_field(
            items[kFirst + k], kColumns[kFirst + k].kind == StepKind::kInteger,
            [&] { return integers[2 * k]; }, [&] { return reals[2 * k]; })) {
      return false;
    }
  }
  return true;
}

// Every field of a fixed line, four at a time; false for an item of the wrong kind.
template <const auto& kColumns, std::size_t... kGroups>
[[gnu::target("avx2")]] bool put_field_groups(const LineDigits& digits,
                                              std::span<const InputItem> items,
                                              std::index_sequence<kGroups...>) {
  return (put_field_group<kColumns, 4 * kGroups>(digits, items) && ...);
}

template <const auto& kColumns>
bool put_fixed_fields_wide(const LineDigits& digits, std::span<const InputItem> items) {
  return put_field_groups<kColumns>(digits, items,
                                    std::make_index_sequence<(kColumns.size() + 3) / 4>{});
}
#endif

}  // namespace korvadelin
