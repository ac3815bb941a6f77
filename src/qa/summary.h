// The summary of a quality check: the facts (one per line, in a fixed order), the completeness of
// each calendar quarter, the notes for the downstream preprocessor, and the standard output that
// ends with the PASS / WARN / FAIL verdict and its reasons as the run assessed them
// (qa/verdict.h). The standard output and the HTML report show the same facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aermet/aermet_release.h"
#include "qa/provenance.h"
#include "qa/shape_check.h"
#include "qa/station_check.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"

namespace korvadelin::qa {

struct Fact {
  std::string key;
  std::string value;
};

// Hours of one calendar quarter within the surface period, and how many had each value valid.
struct QuarterShare {
  std::int64_t quarter = 0;
  std::int64_t expected = 0;  // hours of the quarter between the first and the last surface hour
  std::int64_t temperature = 0;
  std::int64_t speed = 0;
  std::int64_t direction = 0;
};

// Quarters that hold at least one surface hour, in order.
std::vector<QuarterShare> quarter_shares(const SurfaceStats& surface);

// Hours of [begin, end) (hour numbers) that lie between the first and the last surface hour.
std::int64_t hours_within_period(const SurfaceStats& surface, std::int64_t begin, std::int64_t end);

// Quarters of the surface period without any hour.
std::int64_t empty_quarters(const SurfaceStats& surface);

// The share of `valid` in `expected`, rounded down as aermet::share_in_tenths rounds it: "93.7 %"
// as written, "-" for none expected.
std::string format_share(std::int64_t valid, std::int64_t expected);

struct CheckResult {
  std::string surface_file;
  std::string upper_air_file;
  const SurfaceStats& surface;
  const UpperAirStats& upper_air;
  // What the run adds when it has it; a check of the counts alone leaves them out.
  aermet::AermetRelease release = aermet::kDefaultRelease;
  const ShapeStats* surface_shape = nullptr;
  const ShapeStats* upper_air_shape = nullptr;
  const StationCheck* station = nullptr;
  const Provenance* provenance = nullptr;
  // The surface hours' offset from UTC as the run declares it (korvadelin-aermet's --utc-offset).
  std::optional<int> utc_offset = std::nullopt;
};

std::vector<Fact> summary_facts(const CheckResult& result);
// A note for the downstream preprocessor, in English and in Traditional Chinese.
enum class NoteKind {
  kTimeZones,
  kSoundingTop,
  kFirstSounding,  // whether AERMET stage 1 recognises the upper-air file
  kPrecipitationUnit,
  kPrecipitationLost,
  kReleaseFiles,  // the release judged for reads the files korvadelin-aermet writes
  kAsosLetter,
  kSurfaceHeight,
};
struct Note {
  NoteKind kind;
  std::string english;
  std::string chinese;
};

std::vector<Note> downstream_notes(const CheckResult& result);

struct Assessment;
// The standard output: "key: value" lines, then "note: ", "reason: " lines and "result: " last,
// the reasons and the result those of `assessment`, the run's judgement of `result`.
std::string summary_text(const CheckResult& result, const Assessment& assessment);

}  // namespace korvadelin::qa
