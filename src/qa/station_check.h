// The station arguments of the converter, judged as typed: the latitude, longitude and elevation
// the converter will use (its first 10 characters, a number without a decimal point taking
// implied decimals), whether that differs from the plain number the text says, and whether the
// position lies on the globe.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qa/reason.h"

namespace korvadelin::qa {

struct StationValue {
  std::string name;             // "latitude"
  std::string typed;            // the argument as typed
  std::optional<float> used;    // as the converter reads it; none when it stops the run
  std::optional<double> meant;  // the plain decimal number of the whole text, if it is one
  std::string failure;          // the converter's error text when `used` is none
};

struct StationCheck {
  std::vector<StationValue> values;  // latitude, longitude, elevation
  std::vector<Reason> reasons;
};

StationCheck check_station(std::string_view lat, std::string_view lon, std::string_view ele);

// "23.5": the shortest text that reads back as `value` in single precision.
std::string format_station_value(float value);

}  // namespace korvadelin::qa
