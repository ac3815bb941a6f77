// The ticks of a time axis over hour numbers, labelled by date and hour: what the report's time
// charts put under their values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvadelin::qa {

// Ticks of a time axis from `first` to `last` (hour numbers): round hours or days for short
// spans, month starts for spans of months, and year starts beyond.
struct TimeTick {
  std::int64_t hour;
  std::string label;
};

std::vector<TimeTick> time_ticks(std::int64_t first, std::int64_t last);

}  // namespace korvadelin::qa
