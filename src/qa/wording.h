// Small pieces of the wording that the summary and the reasons' facts share: counts with their noun,
// and values in tenths written as decimals.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin::qa {

// "1 gap", "3 gaps".
inline std::string count_of(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// A value in tenths as a decimal number: 10135 gives "1013.5", -5 gives "-0.5".
inline std::string tenths(std::int64_t value) {
  const std::int64_t magnitude = value < 0 ? -value : value;
  return std::string(value < 0 ? "-" : "") + std::to_string(magnitude / 10) + '.' +
         std::to_string(magnitude % 10);
}

}  // namespace korvadelin::qa
