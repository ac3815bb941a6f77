// Test support: a small clean set of surface hours and sounding levels, and both checks run over
// it in-process, for the tests of the verdict, the summary and the report's charts.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "phase_feed.h"
#include "qa/summary.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"
#include "valid_hour.h"

namespace korvadelin::qa::testing {

inline SurfaceRecord hour(std::int32_t day, std::int32_t h) {
  return valid_hour({2015, 1, day, h});
}

inline UpperAirRecord level(float pressure, std::int32_t height) {
  return {12345, {2015, 1, 5, 0}, pressure, height, 10.0f, 5.0f, 200, 3.0f};
}

// Forty clean hours and one clean sounding of five levels, each case changing one thing.
struct Inputs {
  std::vector<SurfaceRecord> hours;
  std::vector<UpperAirRecord> levels;
};

inline Inputs clean() {
  Inputs inputs;
  for (int h = 1; h <= 24; ++h) inputs.hours.push_back(hour(5, h));
  for (int h = 1; h <= 16; ++h) inputs.hours.push_back(hour(6, h));
  for (const auto& [p, z] : {std::pair{1000.0f, 100},
                             {950.0f, 500},
                             {900.0f, 1000},
                             {850.0f, 1500},
                             {800.0f, 2000},
                             {400.0f, 7000}}) {
    inputs.levels.push_back(level(p, z));
  }
  return inputs;
}

struct Checked {
  SurfaceCheck surface{"sf.txt", nullptr};
  UpperAirCheck upper_air{"up.txt", nullptr};
  CheckResult result() const { return {"sf.txt", "up.txt", surface.stats(), upper_air.stats()}; }
};

inline void run(const Inputs& inputs, Checked& checked) {
  SurfaceFeed surface(checked.surface);
  for (const SurfaceRecord& r : inputs.hours) surface.add(r);
  UpperAirFeed upper_air(checked.upper_air);
  for (const UpperAirRecord& r : inputs.levels) upper_air.add(r);
  checked.upper_air.finish();
}

}  // namespace korvadelin::qa::testing
