/*
 * Reads the .SFC's first line in two ways: read_header splits it into words and looks values up by
 * label, while version_field works on character positions in a buffer of fixed width. Neither uses
 * the other's result.
 */
#include "aermet/sfc_header.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "aermet/words.h"

namespace korvadelin::aermet {
namespace {

// AERMOD reads the header through a buffer of this many characters; without "VERSION:" there it
// takes the version from columns 93 to 98.
constexpr std::size_t kHeaderBuffer = 256;
constexpr std::size_t kVersionColumn = 92;
constexpr std::size_t kVersionField = 6;

}  // namespace

SfcHeader read_header(std::string_view line) {
  SfcHeader header;
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() >= 2) {
    header.latitude = words[0];
    header.longitude = words[1];
  }
  const auto after = [&words](std::string_view label) {
    for (std::size_t n = 0; n + 1 < words.size(); ++n) {
      // A label directly followed by another label has a blank value: "UA_ID: SF_ID: 123" leaves
      // the upper-air identifier empty.
      if (words[n] == label && !words[n + 1].ends_with(':')) return std::string(words[n + 1]);
    }
    return std::string();
  };
  header.upper_air_id = after("UA_ID:");
  header.surface_id = after("SF_ID:");
  header.version = after("VERSION:");
  return header;
}

std::optional<std::string> version_field(std::string_view line) {
  std::string buffer(line.substr(0, std::min(line.size(), kHeaderBuffer)));
  buffer.resize(kHeaderBuffer, ' ');
  const std::size_t label = buffer.find("VERSION:");
  // The label is 8 characters long, so "VERSION: 24142" yields " 24142", leading blank included.
  if (label != std::string::npos) return buffer.substr(label + 8, kVersionField);
  const std::string columns = buffer.substr(kVersionColumn, kVersionField);
  if (columns.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return columns;
}

}  // namespace korvadelin::aermet
