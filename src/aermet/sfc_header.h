// The .SFC's first line as AERMOD and the check read it: the station position and identifiers, and
// the field AERMOD takes the AERMET version from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvadelin::aermet {

// The .SFC's first line: the position, the station identifiers and AERMET's release.
struct SfcHeader {
  std::string latitude;  // as written, "23.500N"
  std::string longitude;
  std::string upper_air_id;
  std::string surface_id;
  std::string version;  // "24142"
};

// The header's words: the position, then "UA_ID:", "SF_ID:", "OS_ID:" and "VERSION:" each before
// its value; an identifier left blank is empty.
SfcHeader read_header(std::string_view line);

// The six characters of the version as AERMOD takes them from the header; nullopt when the
// header has none.
std::optional<std::string> version_field(std::string_view line);

}  // namespace korvadelin::aermet
