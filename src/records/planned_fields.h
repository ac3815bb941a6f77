// The fields of a line that its plan's check accepted, converted from the check's digit values a
// word at a time: by the run-time masks of a line plan, or by masks fixed when the program is
// built for the columns of a fixed line. Each field is stored in its item as the general
// conversion would store it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "records/fixed_lines.h"
#include "records/input_item.h"
#include "records/layout.h"
#include "records/line_plan.h"
#include "records/word_bytes.h"

namespace korvadelin {

static_assert(kLineCheckOverread >= kWordSize);

// The digits of a field that line_fits_plan accepted, as a number, and its sign.
[[gnu::always_inline]] inline std::uint32_t planned_digits(const PlannedField& field,
                                                           const LineDigits& digits,
                                                           bool& negative) {
  const char* const end = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront + field.end;
  const std::uint64_t word = load_word(end - kWordSize) & field.bytes;
  negative = (word & kHighBits) != 0;
  std::uint64_t values = word & ~kHighBits;
  if (!field.integer) {
    // The point's byte is 0; the digits before it move up into its place.
    const std::uint64_t before = values & field.before_point;
    values = (values ^ before) | (before << 8);
  }
  return eight_digit_value(values);
}

[[gnu::always_inline]] inline std::int32_t planned_integer(const PlannedField& field,
                                                           const LineDigits& digits) {
  bool negative = false;
  const auto magnitude = static_cast<std::int32_t>(planned_digits(field, digits, negative));
  return negative ? -magnitude : magnitude;  // below 10^8
}

[[gnu::always_inline]] inline float planned_real(const PlannedField& field,
                                                 const LineDigits& digits) {
  bool negative = false;
  const std::uint32_t value = planned_digits(field, digits, negative);
  // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
  const float magnitude = static_cast<float>(static_cast<std::int32_t>(value)) / field.scale;
  return negative ? -magnitude : magnitude;
}

// Stores one converted field in its item: an integer field in an integer item, a real field in a
// real item, nothing in a checked-only item. An item of the other kind gives false, so that the
// walk reads the line again and reports it. The value is made only when it is stored.
template <class Integer, class Real>
[[gnu::always_inline]] inline bool store_field(const InputItem& item, bool integer_field,
                                               Integer&& integer, Real&& real) {
  if (integer_field) {
    if (item.integer != nullptr) {
      *item.integer = integer();
    } else if (item.real != nullptr) {
      return false;
    }
  } else if (item.real != nullptr) {
    *item.real = real();
  } else if (item.integer != nullptr) {
    return false;
  }
  return true;
}

// The number that the last `kCount` (1 to 8) of the 8 digit values in `values` stand for (the
// most significant in the lowest byte, zeros before them), in as few multiply steps as it needs.
template <std::int32_t kCount>
[[gnu::always_inline]] constexpr std::uint32_t last_digits_value(std::uint64_t values) {
  if constexpr (kCount <= 2) {
    const std::uint64_t pair = values >> 48;
    return static_cast<std::uint32_t>(((pair * (10 * 0x100 + 1)) >> 8) & 0xFF);
  } else if constexpr (kCount <= 4) {
    const std::uint64_t four = values >> 32;
    const std::uint64_t pairs = ((four * (10 * 0x100 + 1)) >> 8) & 0x00FF00FFu;
    return static_cast<std::uint32_t>(((pairs * (100 * 0x10000 + 1)) >> 16) & 0xFFFF);
  } else {
    return eight_digit_value(values);
  }
}
static_assert(last_digits_value<2>(0x0907000000000000u) == 79);
static_assert(last_digits_value<4>(0x0403020100000000u) == 1234);

// The digits of a fixed column's field that line_fits_plan accepted, as a number, and its sign:
// planned_digits with every mask known when the program is built.
template <FixedColumn kColumn>
[[gnu::always_inline]] inline std::uint32_t fixed_digits(const LineDigits& digits, bool& negative) {
  static_assert(kColumn.width >= 1 && kColumn.width <= kWordWidth);
  constexpr std::uint64_t kField = ~std::uint64_t{0} << (8 * (kWordWidth - kColumn.width));
  const char* const end = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront +
                          static_cast<std::size_t>(kColumn.end());
  const std::uint64_t word = load_word(end - kWordSize);
  negative = (word & (kField & kHighBits)) != 0;
  std::uint64_t values = word & (kField & kLowBits);
  constexpr bool kPoint = kColumn.kind == StepKind::kReal && kColumn.digits > 0;
  if constexpr (kPoint) {
    // The point's byte is 0; the digits before it move up into its place.
    constexpr std::uint64_t kBeforePoint =
        (std::uint64_t{1} << (8 * (kWordWidth - 1 - kColumn.digits))) - 1;
    const std::uint64_t before = values & kBeforePoint;
    values = (values ^ before) | (before << 8);
  }
  return last_digits_value<kColumn.width - (kPoint ? 1 : 0)>(values);
}

// Sets the item of a fixed column from its field; false for an item of the other kind.
template <FixedColumn kColumn>
[[gnu::always_inline]] inline bool put_fixed_field(const LineDigits& digits,
                                                   const InputItem& item) {
  bool negative = false;
  if constexpr (kColumn.kind == StepKind::kInteger) {
    if (item.integer == nullptr) return item.real == nullptr;
    const auto magnitude = static_cast<std::int32_t>(fixed_digits<kColumn>(digits, negative));
    *item.integer = negative ? -magnitude : magnitude;
  } else {
    if (item.real == nullptr) return item.integer == nullptr;
    constexpr float kScale = [] {
      float scale = 1.0f;
      for (std::int32_t d = 0; d < kColumn.digits; ++d) scale *= 10.0f;
      return scale;
    }();
    // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
    const float magnitude =
        static_cast<float>(static_cast<std::int32_t>(fixed_digits<kColumn>(digits, negative))) /
        kScale;
    *item.real = negative ? -magnitude : magnitude;
  }
  return true;
}

}  // namespace korvadelin
