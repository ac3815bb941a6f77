// The converter's two lines of one hour as AERMET is to read them. korvadelin-aermet gives AERMET
// only what was observed: an item whose input value was invalid is AERMET's missing code, also
// where the converter's own file holds a stand-in. The items that differ from the converter's file:
// - wind: an hour whose input wind speed is 0.0 is a calm (direction 0, speed 0); an invalid speed
//   or direction is missing, never the previous hour's wind that the converter carries; the
//   direction comes from the observed degrees (0 to 360; anything else is missing), in tens of
//   degrees for the two-line file as direction_item says, and a wind from the north is item 36,
//   as AERMET reads a direction of 0 as a calm;
// - sky cover: an invalid cover is AERMET's missing code, not the converter's 0 (clear sky), and
//   the ASOS sky cover and ceiling that AERMET falls back on are its missing codes, not 9999;
// - precipitation: the amount of value 14 in hundredths of a millimetre whatever its size, an
//   invalid amount AERMET's missing code, not the converter's 0 (no rain);
// - a station pressure below the converter's range but plausible for a high station (down to
//   korvadelin-qa's lowest station pressure) is kept: without it the older releases put a
//   sea-level figure in its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "aermet/options.h"
#include "surface/surface_hour.h"

namespace korvadelin::aermet {

// AERMET's missing codes for the two-line surface file's items (its surface QA table).
inline constexpr std::int32_t kAermetMissingPrecipitation = -9;
inline constexpr std::int32_t kAermetMissingSkyCover = 9999;
// Items 4 and 5 of line 2 are AERMET's ASOS sky cover and ceiling, which the converter leaves
// unfilled as 9999. Without a sky cover AERMET takes the ASOS sky cover in its place, and 9999 is
// not its missing code: AERMET would compute with a cover of 9999 tenths.
inline constexpr std::size_t kAsosSkyCoverItem = 4;
inline constexpr std::size_t kAsosCeilingItem = 5;
inline constexpr std::int32_t kAermetMissingAsosSkyCover = 99;
inline constexpr std::int32_t kAermetMissingAsosCeiling = 999;

// How METPREP reads a direction item t of the two-line file: 16216 spreads it over the degrees
// 10t - 4 to 10t + 5 (a whole number from 0 to 9, less 4, added to each hour's 10t); 11059 takes
// it as 10t (its default is not to spread). 24142 is given the degrees themselves, which it
// spreads as 16216 does; its items only mark what is missing.
enum class DirectionSpread { kMinus4ToPlus5, kNone, kDegrees };

// The direction item for observed degrees (0 to 360), so that no systematic turn remains: the ten
// whose spread holds the degrees, floor((degrees + 4.5) / 10), or without a spread the nearest
// ten, halves to the even ten; 0 is the north's 36.
std::int32_t direction_item(float degrees, DirectionSpread spread);

// The spread of a release's METPREP.
DirectionSpread direction_spread(Release release);

struct AermetSurfaceLines {
  SurfaceLine1 line1;
  SurfaceLine2 line2;
  // The direction in degrees as observed (a calm 0, a wind from the north 360); meaningful when
  // the direction item is not missing.
  float direction_degrees = 0.0f;
  bool calm = false;                // written as a calm
  bool north = false;               // a direction AERMET would read as 0, a calm, written as 360
  bool pressure_carried = false;    // a station pressure the converter writes as missing
  bool direction_observed = false;  // a calm, or a valid direction
  bool speed_observed = false;      // a calm, or a valid speed
};

// `unit` is the unit of value 14; the precipitation item is in hundredths of a millimetre.
AermetSurfaceLines aermet_surface_lines(const SurfaceRecord& record, const SurfaceLine1& line1,
                                        const SurfaceLine2& line2, PrecipitationUnit unit,
                                        DirectionSpread spread);

// The lines of an hour with nothing observed, dated `when`: every item AERMET's missing code.
AermetSurfaceLines unobserved_hour(const DateHour& when);

}  // namespace korvadelin::aermet
