// Test support: hands records to the checks as the phases do, each surface hour with the two lines
// the rules computed (the wind carried from hour to hour), each upper-air record with the outcome
// of one assembler that all of them pass through.
#pragma once

#include <cstdint>

#include "qa/record_text.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"
#include "surface/surface_hour.h"
#include "upperair/sounding.h"

namespace korvadelin::qa::testing {

// A record traced at `line`, without field texts.
inline TracedRecord traced_at(std::int64_t line) {
  TracedRecord traced;
  traced.line = line;
  return traced;
}

class SurfaceFeed {
 public:
  explicit SurfaceFeed(SurfaceCheck& check) : check_(check) {}
  void add(const SurfaceRecord& record, const TracedRecord& traced = {}) {
    const SurfaceLine1 line1 = compute_line1(record);
    check_.add(record, traced, line1, compute_line2(record, carry_));
  }

 private:
  SurfaceCheck& check_;
  WindCarryOver carry_;
};

class UpperAirFeed {
 public:
  explicit UpperAirFeed(UpperAirCheck& check) : check_(check) {}
  void add(const UpperAirRecord& record, const TracedRecord& traced = {}) {
    const SoundingAssembler::Outcome outcome = assembler_.accept(record);
    check_.add(record, traced, outcome, assembler_);
  }

 private:
  UpperAirCheck& check_;
  SoundingAssembler assembler_;
};

}  // namespace korvadelin::qa::testing
