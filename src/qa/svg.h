// Small helpers for the inline SVG of the report: numbers written without the locale, and axes
// with round tick values.
#pragma once

#include <string>
#include <vector>

namespace korvadelin::qa {

// A number with `decimals` fraction digits ("12.5"), independent of the locale. -0 is written 0.
std::string number(double value, int decimals = 1);

// An axis from `low` to `high` in steps of `step`, covering the data with round tick values.
struct Axis {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
  std::vector<double> ticks() const;
  // Where `value` falls between `from` (at low) and `to` (at high).
  double map(double value, double from, double to) const;
  // Fraction digits that the tick labels need.
  int decimals() const;
};

// Round ticks (steps of 1, 2 or 5 times a power of ten), about `ticks` of them.
Axis nice_axis(double low, double high, int ticks);

}  // namespace korvadelin::qa
