// The converter's two lines of one hour as AERMET is to read them. korvadelin-aermet gives AERMET
// only what was observed: an item whose input value was invalid is AERMET's missing code, also
// where the converter's own file holds a stand-in. The items that differ from the converter's file:
// - wind: an hour whose input wind speed is 0.0 is a calm (direction 0, speed 0); an invalid speed
//   or direction is missing, never the previous hour's wind that the converter carries; the
//   direction comes from the observed degrees (0 to 360; anything else is missing), rounded to
//   the nearest ten for the two-line file, since AERMET spreads each ten over five degrees either
//   side of it, and a wind from the north is item 36, as AERMET reads a direction of 0 as a calm;
// - sky cover: an invalid cover is AERMET's missing code, not the converter's 0 (clear sky);
// - precipitation: the amount of value 14 in hundredths of a millimetre whatever its size, an
//   invalid amount AERMET's missing code, not the converter's 0 (no rain);
// - a station pressure below the converter's range but plausible for a high station (down to
//   korvadelin-qa's lowest station pressure) is kept: without it the older releases put a
//   sea-level figure in its place.
#pragma once

#include <cstdint>

#include "aermet/options.h"
#include "surface/surface_hour.h"

namespace korvadelin::aermet {

// AERMET's missing codes for the two-line surface file's items (its surface QA table).
inline constexpr std::int32_t kAermetMissingPrecipitation = -9;
inline constexpr std::int32_t kAermetMissingSkyCover = 9999;

struct AermetSurfaceLines {
  SurfaceLine1 line1;
  SurfaceLine2 line2;
  // The direction in degrees as observed (a calm 0, a wind from the north 360); meaningful when
  // the direction item is not missing.
  float direction_degrees = 0.0f;
  bool calm = false;                // written as a calm
  bool north = false;               // direction item 0 written as 36
  bool pressure_carried = false;    // a station pressure the converter writes as missing
  bool direction_observed = false;  // a calm, or a valid direction
  bool speed_observed = false;      // a calm, or a valid speed
};

// `unit` is the unit of value 14; the precipitation item is in hundredths of a millimetre.
AermetSurfaceLines aermet_surface_lines(const SurfaceRecord& record, const SurfaceLine1& line1,
                                        const SurfaceLine2& line2, PrecipitationUnit unit);

}  // namespace korvadelin::aermet
