/*
 * Reads the system clock and formats it in UTC, whatever the local time zone, with one-second
 * resolution.
 */
#include "qa/provenance.h"

#include <ctime>

namespace korvadelin::qa {

std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text, length);
}

}  // namespace korvadelin::qa
