// The converter's two lines of one hour as AERMET is to read them. Three items differ from the
// converter's own file, because AERMET reads them otherwise than the converter means them:
// - an hour whose input wind speed is 0.0 is a calm (direction 0, speed 0); the converter finds
//   0.0 outside its speed range and carries the previous hour's wind into it;
// - a wind from 0 to 9.9 degrees, direction item 0 in tens of degrees, is a wind from the north
//   (item 36): AERMET reads a direction of 0 as a calm;
// - a station pressure below the converter's range but plausible for a high station (down to
//   korvadelin-qa's lowest station pressure) is kept: without it the older releases put a
//   sea-level figure in its place.
#pragma once

#include <cstdint>

#include "surface/surface_hour.h"

namespace korvadelin::aermet {

struct AermetSurfaceLines {
  SurfaceLine1 line1;
  SurfaceLine2 line2;
  bool calm = false;              // written as a calm
  bool north = false;             // direction item 0 written as 36
  bool pressure_carried = false;  // a station pressure the converter writes as missing
};

AermetSurfaceLines aermet_surface_lines(const SurfaceRecord& record, const SurfaceLine1& line1,
                                        const SurfaceLine2& line2);

}  // namespace korvadelin::aermet
