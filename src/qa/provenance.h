// Where a check's facts come from: the program and its version, when it ran, and each input's
// size and SHA-256, so that a summary, report or audit log can be matched to the files it judged.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin::qa {

struct InputProvenance {
  std::int64_t bytes = 0;
  std::string sha256;  // 64 hexadecimal digits
};

struct Provenance {
  std::string program;     // "korvadelin-qa 0.1.0"
  std::string checked_at;  // "2026-12-16T08:55:00Z"
  InputProvenance surface;
  InputProvenance upper_air;
};

// The current time as "YYYY-MM-DDTHH:MM:SSZ".
std::string utc_timestamp();

}  // namespace korvadelin::qa
