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
