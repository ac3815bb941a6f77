// The surface EXTRACT file of AERMET 24142: a header, then one line per hour with the converter's
// items in AERMET's units and with AERMET's missing codes. The items come from the converter's
// surface-hour rules as aermet_surface_lines gives them to AERMET, so every screening decision is
// the converter's and nothing unobserved is written as observed.
#pragma once

#include <cstdint>
#include <string>

#include "aermet/options.h"
#include "run/calendar.h"
#include "surface/surface_hour.h"

namespace korvadelin::aermet {
struct AermetSurfaceLines;
}

namespace korvadelin::aermet {

// The date and hour 1 to 24 under which AERMET files an hour: an hour 00 is hour 24 of the day
// before. Any other hour, and an hour 00 of a date that does not exist, is kept as it is.
DateHour extract_time(const SurfaceRecord& record);

// One hour of the EXTRACT file, in AERMET's units: millimetres, hectopascals, degrees Celsius,
// per cent, degrees, metres per second; each missing value is AERMET's code for its column.
struct ExtractHour {
  DateHour time;
  bool asos = false;
  float precipitation = 0.0f;
  float sea_level_pressure = 0.0f;
  float station_pressure = 0.0f;
  float sky_cover = 0.0f;  // total cover x 100 + opaque cover, both in tenths
  float present_weather = 0.0f;
  float asos_sky_cover = 0.0f;
  float temperature = 0.0f;
  float dew_point = 0.0f;
  float humidity = 0.0f;
  float direction = 0.0f;
  float speed = 0.0f;
};

// The hour that the lines of `record` give, as aermet_surface_lines makes them: the direction in
// the observed degrees.
ExtractHour extract_hour(const SurfaceRecord& record, const AermetSurfaceLines& lines, bool asos);

// Appends the hour's data line to `out`.
void append_extract_line(const ExtractHour& hour, std::string& out);

// The location as AERMET's header and control files give it: identifier, latitude and
// longitude with their hemisphere letters, hours to add to reach local standard time, elevation.
struct AermetLocation {
  std::string id;
  double latitude = 0.0;
  double longitude = 0.0;
  int time_adjustment = 0;
  double elevation = 0.0;
};

// "23.500N" or "58.530W": the magnitude with three decimals and its hemisphere letter.
std::string latitude_text(double latitude);
std::string longitude_text(double longitude);

// The header lines of the EXTRACT file, for the hours from `first` to `last`.
std::string extract_header(const AermetLocation& location, const DateHour& first,
                           const DateHour& last);

}  // namespace korvadelin::aermet
