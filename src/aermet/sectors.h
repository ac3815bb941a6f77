// The sector file of korvadelin-aermet: the site characteristics of METPREP by wind sector, one
// sector a line as "START END ALBEDO BOWEN ROUGHNESS"; blank lines and lines starting with '#'
// are passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "aermet/control_files.h"

namespace korvadelin::aermet {

// Throws AermetError naming the file and line of the first entry it cannot take or that
// `release` refuses: the sectors must cover the circle as check_sectors requires, and each
// sector's values lie in the release's ranges.
std::vector<Sector> parse_sectors(std::string_view text, const std::string& path, Release release);

}  // namespace korvadelin::aermet
