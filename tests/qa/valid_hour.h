// Test support: one surface hour whose every value the converter uses is valid, as a record and as
// an input line, so that each check's test changes one thing and sees what it makes of it.
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "surface/surface_hour.h"

namespace korvadelin::qa::testing {

// Values 1 to 46 that are not 0 in the valid hour: pressures, temperatures, humidity, wind,
// precipitation, visibility, ceiling and sky cover.
inline const std::map<std::size_t, float>& valid_hour_values() {
  static const std::map<std::size_t, float> values = {
      {1, 1011.9f}, {2, 1013.4f}, {3, 25.3f}, {4, 21.0f}, {5, 19.4f}, {6, 78.0f},
      {8, 3.4f},    {9, 120.0f},  {14, 1.5f}, {18, 0.5f}, {28, 1.5f}, {29, 8.0f}};
  return values;
}

inline SurfaceRecord valid_hour(const DateHour& when) {
  SurfaceRecord record{when, {}};
  for (const auto& [value, input] : valid_hour_values()) record.values[value - 1] = input;
  return record;
}

// The same hour as a line of the surface input: station 46692, `date_hour` ("2015010501"), then
// values 1 to 46 under F7.1 (value 6 under F7.0), `changes` in place of the valid values.
inline std::string valid_hour_line(const std::string& date_hour,
                                   const std::map<std::size_t, double>& changes = {}) {
  std::string line = "  46692" + date_hour;
  for (std::size_t value = 1; value <= kSurfaceValueCount; ++value) {
    double input = 0.0;
    if (const auto it = valid_hour_values().find(value); it != valid_hour_values().end()) {
      input = it->second;
    }
    if (const auto it = changes.find(value); it != changes.end()) input = it->second;
    char field[32];
    const char* end = std::to_chars(field, field + sizeof field, input, std::chars_format::fixed,
                                    value == 6 ? 0 : 1)
                          .ptr;
    line.append(static_cast<std::size_t>(7 - (end - field)), ' ')
        .append(field, static_cast<std::size_t>(end - field));
  }
  return line;
}

}  // namespace korvadelin::qa::testing
