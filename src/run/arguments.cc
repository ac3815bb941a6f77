/*
 * Shapes command-line text into blank-padded fields and reads the station numbers from them by the
 * record rules, so an argument converts as the same characters would in a record's column.
 */
#include "run/arguments.h"

#include "records/field_input.h"

namespace korvadelin {

std::string fill_field(std::string_view argument, std::size_t width) {
  std::string field(argument.substr(0, width));
  // The cut comes first, so this can only add blanks: "12.5" at width 10 gets six.
  field.resize(width, ' ');
  return field;
}

std::string echo_field(std::string_view argument) {
  std::string field(argument);
  // Unlike fill_field, a longer name is never cut.
  if (field.size() < kNameFieldWidth) field.resize(kNameFieldWidth, ' ');
  return field;
}

float convert_station_argument(StationArgument which, std::string_view argument) {
  const std::string_view layout = which == StationArgument::kElevation ? "(F10.3)" : "(F10.5)";
  return read_internal_record(fill_field(argument, kNumberFieldWidth), layout);
}

StationPosition convert_station_position(std::string_view lat, std::string_view lon,
                                         std::string_view ele) {
  StationPosition position;
  position.latitude = convert_station_argument(StationArgument::kLatitude, lat);
  position.longitude = convert_station_argument(StationArgument::kLongitude, lon);
  position.elevation = convert_station_argument(StationArgument::kElevation, ele);
  return position;
}

}  // namespace korvadelin
