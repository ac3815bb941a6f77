// The upper-air phase: reads every record of the upper-air input, assembles soundings and writes
// one FSL block for each sounding that a failing record closes.
#pragma once

#include <cstdint>

#include "run/arguments.h"

namespace korvadelin {

class UnitFile;

inline constexpr std::int64_t kUpperAirRecordBound = 10'000'000;

void run_upperair_phase(UnitFile& input, UnitFile& output, const StationPosition& position);

}  // namespace korvadelin
