// Base (used by the upper-air phase and the run sequence; includes no phase): the station
// position that the upper-air phase writes into every FSL block.
#pragma once

namespace korvadelin {

// Latitude, longitude and elevation of the upper-air station, set once per run.
struct StationPosition {
  float latitude = 0.0f;
  float longitude = 0.0f;
  float elevation = 0.0f;
};

}  // namespace korvadelin
