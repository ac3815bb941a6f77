// Test support: a surface file and an upper-air file with every kind of awkward line, for the
// runs of the built korvadelin-qa, whose counts of them are known exactly.
#pragma once

#include <string>

#include "valid_hour.h"

namespace korvadelin::qa::testing {

// Surface hours with every kind of awkward line: CR LF, a short line, a comma, a gap, a blank
// line, invalid values and no final LF.
inline std::string awkward_surface() {
  std::string out;
  out += valid_hour_line("2015010501") + "\n";
  out += valid_hour_line("2015010502", {{3, -999.0}, {8, 0.0}}) + "\r\n";
  out += valid_hour_line("2015010503", {{8, 0.0}, {9, -999.0}}).substr(0, 80) + "\n";
  std::string comma = valid_hour_line("2015010506", {{1, 1099.9}});
  comma[20] = ',';
  out += comma + "\n";
  out += "\n";
  out += valid_hour_line("2015010507", {{14, 25.4}, {28, 30.0}, {29, 11.0}, {6, 0}}) + "\n";
  out += valid_hour_line("2015010507", {{18, -0.1}, {4, -999.0}, {5, -999.0}, {2, 799.9}});
  return out;
}

inline std::string upper_air_line(const char* text) { return std::string(text) + "\n"; }

// Two soundings and an open one: a dropped level, codes, a calm, a comma, CR LF, and a lone CR
// that makes two records of line 8.
inline std::string awkward_upper_air() {
  std::string out;
  out += upper_air_line(" 46692 2015010500    1013.0     0  17.9  14.9 200   0.0");
  out += upper_air_line(" 46692 2015010500     977.5   295  16.1 -99.9 205   3.6");
  out += " 46692 2015010500     943.3   580  44.2  10.2 410   4.2\r\n";
  out += upper_air_line(" 46692 2015010500     910.3   865  12.4   7.9 215   4.8");
  out += upper_air_line(" 46692 2015010500     496.8  5710 -19.1 -32.1 300  15.0");
  out += upper_air_line(" 46692 2015010500     479.4  5995 -21.0 -34.5 305  15.6");
  out += upper_air_line(" 46692 2015010512    1013.0    10 17.9,14.9 200   3.0");
  out += " 46692 2015010512     977.5   295  16.1  12.6 205\r";
  out += upper_air_line(" 46692 2015010512     943.3   580  14.2  10.2 210  60.0");
  out += upper_air_line(" 46692 2015010512     446.4  6565 -24.7 -39.2 315  16.8");
  out += upper_air_line(" 46692 2015010600    1012.0    12  17.0  14.0 200   3.0");
  out += upper_air_line(" 46692 2015010600     970.0   300  16.0  12.0 205   3.6");
  return out;
}

}  // namespace korvadelin::qa::testing
