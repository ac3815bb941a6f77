// Scaled integers: a real times a single-precision constant, the product rounded to single
// precision and then truncated toward zero to a 32-bit integer. Shared by both conversion phases.
#pragma once

#include <cstdint>
#include <optional>

namespace korvadelin {

// The scaled integer of `value` by `factor`, or nullopt when the product is NaN, infinite or
// outside the 32-bit signed range, so that the caller puts its column's code there.
inline std::optional<std::int32_t> scaled_integer(float value, float factor) {
  // Stored in a float so the product is rounded to single precision before the truncation:
  // 0.7f * 10.0f is exactly 7.0f, whereas the double product lies just below 7.
  const float product = value * factor;
  // -2^31 and 2^31 are exact floats; every float in between truncates into range. The negated
  // test also sends NaN to nullopt.
  if (!(product >= -0x1p31f && product < 0x1p31f)) return std::nullopt;
  return static_cast<std::int32_t>(product);
}

}  // namespace korvadelin

namespace korvadelin {

// What a screening rule did with one value; the conversion writes only the resulting integer,
// while programs that report on a conversion read why.
enum class Screening : std::uint8_t {
  kKept,          // written as its scaled integer, within the valid range
  kBelowRange,    // replaced by its code: below the valid range
  kAboveRange,    // replaced by its code: above the valid range
  kNotAnInteger,  // replaced by its code: NaN, infinite or beyond a 32-bit integer when scaled
  kCarried,       // invalid, replaced by the previous hour's value (surface wind)
  kSpeedInvalid,  // a wind direction written as missing because the speed is invalid
};

// A screened value: what is written, and why.
struct Screened {
  std::int32_t value;
  Screening how;
};

// The scaled integer of `value` when it lies within [low, high], otherwise `code`.
inline Screened screen_scaled(float value, float factor, std::int32_t low, std::int32_t high,
                              std::int32_t code) {
  const std::optional<std::int32_t> scaled = scaled_integer(value, factor);
  if (!scaled) return {code, Screening::kNotAnInteger};
  if (*scaled < low) return {code, Screening::kBelowRange};
  if (*scaled > high) return {code, Screening::kAboveRange};
  return {*scaled, Screening::kKept};
}

// An integer read as it is, within [low, high], otherwise `code`.
inline Screened screen_integer(std::int32_t value, std::int32_t low, std::int32_t high,
                               std::int32_t code) {
  if (value < low) return {code, Screening::kBelowRange};
  if (value > high) return {code, Screening::kAboveRange};
  return {value, Screening::kKept};
}

}  // namespace korvadelin
