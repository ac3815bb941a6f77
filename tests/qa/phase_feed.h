// Test support: hands records to the checks as the phases do, each surface hour with the two lines
// the rules computed (the wind carried from hour to hour), each upper-air record with the outcome
// of one assembler that all of them pass through.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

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

// `traced` with the record's field texts as a reader shows them: the date's integers, then each
// value in fixed notation with its point (a field without one has implied decimals), in the
// shortest text that reads back as it or with `decimals` digits after the point; NaN reads back
// from "nan".
inline TracedRecord with_field_texts(const SurfaceRecord& record, TracedRecord traced,
                                     int decimals = -1) {
  const auto add = [&traced](std::string_view text) {
    const auto begin = static_cast<std::uint32_t>(traced.text.size());
    traced.text += text;
    traced.fields.emplace_back(begin, static_cast<std::uint32_t>(traced.text.size()));
  };
  const DateHour& when = record.when;
  for (const std::int32_t part : {when.year, when.month, when.day, when.hour}) {
    add(std::to_string(part));
  }
  for (const float value : record.values) {
    char text[64];
    const std::to_chars_result written =
        decimals < 0
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
            : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string field(text, written.ptr);
    if (std::isfinite(value) && field.find('.') == std::string::npos) field += '.';
    add(field);
  }
  return traced;
}

class SurfaceFeed {
 public:
  explicit SurfaceFeed(SurfaceCheck& check) : check_(check) {}
  // A record traced without texts is given the texts it reads from.
  void add(const SurfaceRecord& record, const TracedRecord& traced = {}) {
    const SurfaceLine1 line1 = compute_line1(record);
    const SurfaceLine2 line2 = compute_line2(record, carry_);
    if (traced.text.empty() && traced.columns == nullptr) {
      check_.add(record, with_field_texts(record, traced), line1, line2);
    } else {
      check_.add(record, traced, line1, line2);
    }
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
