/*
 * Computes the numbers and label text for charts: nice_axis picks a rounded range and step, and
 * the Axis methods derive ticks, positions and label digits from them.
 */
#include "qa/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvadelin::qa {

std::string number(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  // A value too long for the buffer, such as 1e70, also becomes "0".
  if (error != std::errc{}) return "0";
  std::string out(text, end);
  // A value that rounds to zero is written without its sign.
  if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

std::vector<double> Axis::ticks() const {
  std::vector<double> values;
  // Rounded, not truncated: 0.3 / 0.1 falls just below 3 in binary and would lose the last tick.
  const auto count = static_cast<int>(std::lround((high - low) / step));
  for (int k = 0; k <= count; ++k) values.push_back(low + step * k);
  return values;
}

double Axis::map(double value, double from, double to) const {
  if (high <= low) return from;
  return from + (value - low) / (high - low) * (to - from);
}

int Axis::decimals() const {
  int digits = 0;
  double scaled = step;
  // A step of 0.25 becomes 2.5, then 25, giving 2 digits.
  while (digits < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9) {
    scaled *= 10.0;
    ++digits;
  }
  return digits;
}

Axis nice_axis(double low, double high, int ticks) {
  if (!(high > low)) {
    const double pad = std::max(1.0, std::fabs(low) * 0.1);
    low -= pad;
    high += pad;
  }
  const double rough = (high - low) / std::max(ticks, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // Used when rough exceeds 5 * power: 0 to 37 with 5 ticks gives rough 7.4, step 10 and an axis
  // from 0 to 40.
  double step = power * 10.0;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (power * factor >= rough) {
      step = power * factor;
      break;
    }
  }
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

}  // namespace korvadelin::qa
