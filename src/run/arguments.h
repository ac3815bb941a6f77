// Run sequence (on top of records/): the command line, read through the record rules.
// The command line: seven positional arguments copied into fixed-width argument fields, and the
// station position converted from the last three.
#pragma once

#include <string>
#include <string_view>

#include "run/station_position.h"

namespace korvadelin {

inline constexpr int kArgumentCount = 7;
inline constexpr std::size_t kNameFieldWidth = 50;
inline constexpr std::size_t kNumberFieldWidth = 10;

// Fills a field of `width` bytes: the argument's first `width` bytes, blanks behind a shorter one.
std::string fill_field(std::string_view argument, std::size_t width);

// The echo of a file name: the whole name, padded with blanks to the name field's width.
std::string echo_field(std::string_view argument);

enum class StationArgument { kLatitude, kLongitude, kElevation };

// Converts one of the `lat`, `lon` and `ele` arguments as the run does: its first 10 characters
// through "(F10.5)", "(F10.5)" or "(F10.3)". Throws RunFailure (no unit) when it is not a number.
float convert_station_argument(StationArgument which, std::string_view argument);

// Converts the `lat`, `lon` and `ele` arguments through "(F10.5)", "(F10.5)" and "(F10.3)".
// Throws RunFailure (no unit) on the first argument that is not a valid number.
StationPosition convert_station_position(std::string_view lat, std::string_view lon,
                                         std::string_view ele);

}  // namespace korvadelin
