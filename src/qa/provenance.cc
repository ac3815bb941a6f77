/*
 * Turns the system clock's current time into a UTC text of whole seconds.
 */
#include "qa/provenance.h"

#include <ctime>

#include "run/platform.h"

namespace korvadelin::qa {

std::string utc_timestamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm parts = platform::utc_time(now);
  // The text takes 20 characters and a terminator, so 32 is enough; strftime returns 0 when a
  // result does not fit, which would give an empty string here.
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text, length);
}

}  // namespace korvadelin::qa
