#include "run/arguments.h"

#include "records/field_input.h"

namespace korvadelin {

std::string fill_field(std::string_view argument, std::size_t width) {
  std::string field(argument.substr(0, width));
  field.resize(width, ' ');
  return field;
}

std::string echo_field(std::string_view argument) {
  std::string field(argument);
  if (field.size() < kNameFieldWidth) field.resize(kNameFieldWidth, ' ');
  return field;
}

StationPosition convert_station_position(std::string_view lat, std::string_view lon,
                                         std::string_view ele) {
  StationPosition position;
  position.latitude = read_internal_record(fill_field(lat, kNumberFieldWidth), "(F10.5)");
  position.longitude = read_internal_record(fill_field(lon, kNumberFieldWidth), "(F10.5)");
  position.elevation = read_internal_record(fill_field(ele, kNumberFieldWidth), "(F10.3)");
  return position;
}

}  // namespace korvadelin
