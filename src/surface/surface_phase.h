// The surface phase: every hourly record of the surface input becomes two output lines.
#pragma once

#include <cstdint>

namespace korvadelin {

class UnitFile;

inline constexpr std::int64_t kSurfaceRecordBound = 1'000'000;

void run_surface_phase(UnitFile& input, UnitFile& output);

}  // namespace korvadelin
