/*
 * Turns the counts of a finished check into a list of reasons and one verdict. assess() passes a
 * single ReasonList through the helpers, which append to it in a fixed order: station, line shape,
 * surface, upper air, and last the two periods against each other. It then moves the FAIL reasons
 * to the front, and gravest() reads the verdict from the first reason alone, so any code that
 * changes the list must keep that order. The helpers only read the CheckResult and keep nothing
 * between calls.
 */
#include "qa/verdict.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "aermet/aermet_rules.h"
#include "qa/audit_log.h"
#include "qa/thresholds.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::qa {
namespace {

// Both periods are compared on one clock although the surface hours are local and the upper-air
// hours UTC: a day of slack covers every time zone.
constexpr std::int64_t kZoneSlackHours = 24;

// The shape reasons of both inputs, in the order they are given: the byte-order mark first, then
// each kind of line.
struct ShapeReason {
  std::optional<ShapeKind> kind;  // none: the byte-order mark
  ReasonCode surface;
  ReasonCode upper_air;
};
constexpr ShapeReason kShapeReasons[] = {
    {std::nullopt, ReasonCode::kSurfaceByteOrderMark, ReasonCode::kUpperAirByteOrderMark},
    {ShapeKind::kSeparator, ReasonCode::kSurfaceSeparated, ReasonCode::kUpperAirSeparated},
    {ShapeKind::kControl, ReasonCode::kSurfaceControl, ReasonCode::kUpperAirControl},
    {ShapeKind::kShort, ReasonCode::kSurfaceShortLines, ReasonCode::kUpperAirShortLines},
    {ShapeKind::kBlank, ReasonCode::kSurfaceBlankLines, ReasonCode::kUpperAirBlankLines},
    {ShapeKind::kMisaligned, ReasonCode::kSurfaceMisaligned, ReasonCode::kUpperAirMisaligned},
    {ShapeKind::kLong, ReasonCode::kSurfaceLongLines, ReasonCode::kUpperAirLongLines},
};

void shape_reasons(bool surface, const ShapeStats& shape, ReasonList& out) {
  for (const ShapeReason& r : kShapeReasons) {
    // The byte-order mark has no count of its own, so its flag stands in as 1 or 0.
    const std::int64_t n = r.kind ? shape.count(*r.kind) : shape.byte_order_mark ? 1 : 0;
    if (n == 0) continue;
    // Stays 0 for the byte-order mark and for a kind with no listed line.
    std::int64_t line = 0;  // the first line of the kind
    if (r.kind && !shape.lines_of(*r.kind).empty()) line = shape.lines_of(*r.kind).front().line;
    // The facts carry flags as numbers: input is 0 for surface and 1 for upper air. format is 1
    // only when tabs outnumber commas and semicolons together, so 10 tabs against 4 commas and 6
    // semicolons give 0. trailing needs a count of exactly 1, since with more lines of the kind
    // the last one does not explain them all.
    out.add(surface ? r.surface : r.upper_air,
            {{"input", std::int64_t{surface ? 0 : 1}},
             {"n", n},
             {"line", line},
             {"width", static_cast<std::int64_t>(shape.width)},
             {"format", std::int64_t{shape.tabs > shape.commas + shape.semicolons}},
             {"trailing", std::int64_t{shape.last_line_blank && n == 1}}});
  }
}

// Gives one reason for each kind that occurred, with its full count and the details of its first
// hour only.
void plausibility_reasons(const PlausibilityStats& p, ReasonList& out) {
  static constexpr std::pair<Implausible, ReasonCode> kKinds[] = {
      {Implausible::kTemperature, ReasonCode::kSurfaceImpossibleTemperature},
      {Implausible::kWetBulb, ReasonCode::kSurfaceImpossibleWetBulb},
      {Implausible::kDewPoint, ReasonCode::kSurfaceImpossibleDewPoint},
      {Implausible::kDewAboveTemperature, ReasonCode::kSurfaceDewAboveTemperature},
      {Implausible::kStationAboveSeaLevel, ReasonCode::kSurfaceStationAboveSeaLevel},
      {Implausible::kPressureForElevation, ReasonCode::kSurfacePressureElevation},
  };
  for (const auto& [kind, code] : kKinds) {
    const std::int64_t n = p.count(kind);
    if (n == 0) continue;
    // Relies on a kind with a count above 0 having at least one listed hour.
    const ImplausibleHour& first = p.hours(kind).front();
    out.add(code, {{"n", n},
                   {"when", first.when},
                   {"record", first.record},
                   {"value", Tenths{first.value}},
                   {"other", Tenths{first.other}}});
  }
}

// Records for one hour that differ are listed by this many of their first hours.
constexpr std::size_t kNamedConflicts = 3;

// "+8", "-5", "+0".
std::string signed_text(std::int64_t hours) {
  // to_string writes the minus itself, so only zero and positive hours need a sign added.
  return (hours < 0 ? "" : "+") + std::to_string(hours);
}

// The first conflicting hours, each with the lines of both records: "2015-03-01 12 (60, 61)".
std::string conflict_list(const std::vector<ConflictingHour>& hours) {
  std::string text;
  // Stops after three hours even when more are listed; the reason's n still gives the full count.
  for (std::size_t k = 0; k < hours.size() && k < kNamedConflicts; ++k) {
    const ConflictingHour& h = hours[k];
    text += (k == 0 ? "" : "; ") + format_date_hour(h.when) + " (" +
            std::to_string(h.earlier_line) + ", " + std::to_string(h.line) + ")";
  }
  return text;
}

// Adds a reason only when the daily temperature cycle yields a shift; without one the hours are
// taken as they are.
void clock_reason(const CheckResult& result, ReasonList& out) {
  const std::optional<ClockShift> shift =
      result.surface.diurnal.shift(days_with_temperature(result.surface));
  if (!shift) return;
  // An unknown offset is written as 0, and the zone fact tells it apart from a real offset of 0.
  // labelled is the offset that the hours seem to follow: an offset of +8 with a shift of +8 gives
  // "+0", so the hours look like UTC.
  const int offset = result.utc_offset.value_or(0);
  out.add(ReasonCode::kSurfaceHoursNotLocal, {{"peak", std::int64_t{shift->peak_hour}},
                                              {"shift", signed_text(shift->hours)},
                                              {"range", Tenths{shift->range}},
                                              {"days", days_with_temperature(result.surface)},
                                              {"zone", std::int64_t{result.utc_offset.has_value()}},
                                              {"offset", signed_text(offset)},
                                              {"labelled", signed_text(offset - shift->hours)}});
}

// Adds the reason with `code` and the count `n` when `n` is not 0.
void add_count(ReasonList& out, ReasonCode code, std::int64_t n) {
  if (n > 0) out.add(code, {{"n", n}});
}

// The order of the blocks is the order in which the reasons are listed within their severity. Each
// block is independent, so one input can give many reasons.
void surface_reasons(const CheckResult& result, ReasonList& out) {
  const SurfaceStats& s = result.surface;
  // One reason covers two cases, told apart by the records fact: 0 when nothing was read, 1 when
  // records were read but none gave the period a date.
  if (s.records == 0 || !s.period.seen) {
    out.add(ReasonCode::kSurfaceNoHours, {{"records", std::int64_t{s.records != 0}}});
  }
  for (const QuarterShare& q : quarter_shares(s)) {
    // The position in this array goes into the reason as item: 0 temperature, 1 speed, 2
    // direction. Reordering it would attach shares to the wrong item. A quarter short of both
    // speed and direction gives two reasons.
    const std::int64_t valid[] = {q.temperature, q.speed, q.direction};
    for (std::size_t item = 0; item < std::size(valid); ++item) {
      if (aermet::meets_completeness(valid[item], q.expected)) continue;
      out.add(ReasonCode::kSurfaceIncomplete,
              {{"quarter", format_quarter(q.quarter)},
               {"item", static_cast<std::int64_t>(item)},
               {"share", Tenths{aermet::share_in_tenths(valid[item], q.expected)}},
               {"bound", std::int64_t{aermet::kCompletenessPercent}}});
    }
  }
  add_count(out, ReasonCode::kSurfaceEmptyQuarter, empty_quarters(s));
  plausibility_reasons(s.plausibility, out);
  if (s.gaps > 0) {
    out.add(ReasonCode::kSurfaceGaps, {{"n", s.gaps}, {"missing", s.missing_hours}});
  }
  // Records for one hour are compared with the record before them, which is where a second record
  // for an hour stands in a file in time order; one further away is a backward hour.
  add_count(out, ReasonCode::kSurfaceDuplicateHours, s.duplicate_hours - s.conflicting_hours);
  if (s.conflicting_hours > 0) {
    out.add(ReasonCode::kSurfaceConflictingHours,
            {{"n", s.conflicting_hours}, {"listed", conflict_list(s.listed_conflicting)}});
  }
  add_count(out, ReasonCode::kSurfaceBackwardHours, s.backward_hours);
  // 11059 and 16216 read the converter's two-digit years, 24142 the EXTRACT file's four digits.
  add_count(
      out, ReasonCode::kSurfaceBadDates,
      aermet::reads_converter_files(result.release) ? s.bad_date_hours : s.bad_extract_date_hours);
  // Hours numbered 0 alone give the 0-23 reason, and together with hours numbered 24 the mixed
  // one. Hours numbered 24 alone give neither.
  if (s.hours_numbered_0 > 0) {
    out.add(s.hours_numbered_24 > 0 ? ReasonCode::kSurfaceHoursMixed
                                    : ReasonCode::kSurfaceHours0023);
  }
  clock_reason(result, out);
  // What AERMET 11059 and 16216 make of the converter's own file; korvadelin-aermet writes its
  // files for AERMET so that these hours keep what was read.
  add_count(out, ReasonCode::kSurfaceCalmCarried, s.calms_written_as_wind);
  add_count(out, ReasonCode::kSurfaceNorthAsCalm, s.winds_written_as_calm);
  if (s.station_pressure_lost > 0) {
    // Relies on the first lost value having been listed whenever the count is above 0.
    const LostValue& first = s.listed_station_pressure_lost.front();
    out.add(ReasonCode::kSurfacePressureBelowRange,
            {{"n", s.station_pressure_lost},
             {"lowest", Tenths{aermet::kLowestStationPressure}},
             {"when", first.when},
             {"line", first.line},
             {"read", show_read(first.read)}});
  }
  // A run of exactly the limit is accepted: 3 hours give no reason, 4 do.
  if (s.longest_carried_run > kCarriedRunHours) {
    out.add(ReasonCode::kSurfaceCarriedRun,
            {{"run", s.longest_carried_run}, {"limit", std::int64_t{kCarriedRunHours}}});
  }
  if (s.input_continues) {
    out.add(ReasonCode::kSurfaceBound, {{"bound", std::int64_t{kSurfaceRecordBound}}});
  }
}

// The facts of the first sounding's surface pressure and of the message AERMET stops with.
Reason first_sounding_reason(ReasonCode code, aermet::AermetRelease release, std::int32_t pressure,
                             std::string message) {
  // The missing fact marks a coded pressure, so that the pressure fact beside it is not taken for
  // a measured value.
  return {&catalogue_entry(code),
          {{"release", std::string(aermet::release_name(release))},
           {"missing", std::int64_t{pressure == kInvalidLevelValue}},
           {"pressure", Tenths{pressure}},
           {"message", std::move(message)}}};
}

void upper_air_reasons(const CheckResult& result, ReasonList& out) {
  const UpperAirStats& u = result.upper_air;
  // Without any sounding, a block still open at the end is told apart from an input that had
  // nothing to use, because the first has levels and times to show.
  if (u.soundings == 0) {
    if (u.discarded) {
      const BlockTimes& times = u.discarded_times;
      out.add(ReasonCode::kUpperAirNotClosed, {{"levels", u.discarded_levels},
                                               {"first", times.first},
                                               {"last", times.last},
                                               {"mixed", std::int64_t{times.mixed}}});
    } else {
      out.add(ReasonCode::kUpperAirNoSoundings);
    }
  }
  if (u.mixed_time_blocks > 0) {
    // The first mixed block is always listed, since the list takes blocks until it holds
    // kListedEvents of them.
    const MixedBlock& first = u.listed_mixed_times.front();
    out.add(ReasonCode::kUpperAirMixedTimes, {{"n", u.mixed_time_blocks},
                                              {"sounding", first.sounding},
                                              {"line", first.line},
                                              {"first", first.times.first},
                                              {"last", first.times.last},
                                              {"levels", first.levels}});
  }
  // The pressure is set by the first sounding written, so this is skipped when there is none.
  if (u.first_surface_pressure) {
    const std::int32_t pressure = *u.first_surface_pressure;
    // The release being checked is asked first, and release 16216 only when the first raises no
    // refusal. At most one of the two reasons is added, and the second names 16216 as its release
    // and not the one being checked.
    if (std::optional<std::string> refusal =
            aermet::first_sounding_refusal(result.release, pressure)) {
      out.add(first_sounding_reason(ReasonCode::kUpperAirFslRefused, result.release, pressure,
                                    std::move(*refusal)));
    } else if (std::optional<std::string> old =
                   aermet::first_sounding_refusal(aermet::AermetRelease::k16216, pressure)) {
      out.add(first_sounding_reason(ReasonCode::kUpperAirFslOlder, aermet::AermetRelease::k16216,
                                    pressure, std::move(*old)));
    }
  }
  if (u.short_soundings > 0) {
    out.add(ReasonCode::kUpperAirShortSoundings,
            {{"n", u.short_soundings}, {"bound", std::int64_t{kShortSoundingLevels}}});
  }
  add_count(out, ReasonCode::kUpperAirNonMonotonic, u.non_monotonic_soundings);
  add_count(out, ReasonCode::kUpperAirBadDates, u.invalid_dates);
  // Requires a written sounding because a discarded block without one already gave
  // kUpperAirNotClosed above; the same block is not reported twice.
  if (u.discarded && u.soundings > 0) out.add(ReasonCode::kUpperAirOpenAtEnd);
  // Bytes were left after the record bound, so the counts above describe only the part that was
  // read.
  if (u.input_continues) {
    out.add(ReasonCode::kUpperAirBound, {{"bound", std::int64_t{kUpperAirRecordBound}}});
  }
}

void between_reasons(const CheckResult& result, ReasonList& out) {
  const Period& s = result.surface.period;
  const Period& u = result.upper_air.period;
  // A side without a valid date has no period to compare.
  if (!s.seen || !u.seen) return;
  // The slack itself still counts as overlap: if the upper air ends at hour 976, surface hours
  // starting at 1000 give no reason, while those starting at 1001 do.
  if (s.first_hour > u.last_hour + kZoneSlackHours ||
      u.first_hour > s.last_hour + kZoneSlackHours) {
    out.add(ReasonCode::kNoOverlap, {{"surface_first", s.first_written},
                                     {"surface_last", s.last_written},
                                     {"upper_air_first", u.first_written},
                                     {"upper_air_last", u.last_written}});
  }
}

// The gravest severity among `reasons`, which list FAIL reasons first.
Verdict gravest(const std::vector<Reason>& reasons) {
  // Looks at the first reason only, which is enough because a FAIL, if there is one, stands first.
  // On an unsorted list a later FAIL would be missed.
  if (reasons.empty()) return Verdict::kPass;
  return reasons.front().severity() == Severity::kFail ? Verdict::kFail : Verdict::kWarn;
}

constexpr std::array<const char*, 3> kVerdictNames{"PASS", "WARN", "FAIL"};  // by Verdict

}  // namespace

// Gives the shape reasons of one input alone, in the order of kShapeReasons and not sorted by
// severity.
std::vector<Reason> shape_reasons(bool surface, const ShapeStats& shape) {
  ReasonList reasons;
  shape_reasons(surface, shape, reasons);
  return reasons.take();
}

Assessment assess(const CheckResult& result) {
  ReasonList found;
  // The station and both shapes are optional: a null pointer leaves out that group of reasons and
  // changes nothing else.
  if (result.station != nullptr) {
    for (const Reason& reason : result.station->reasons) found.add(reason);
  }
  if (result.surface_shape != nullptr) shape_reasons(true, *result.surface_shape, found);
  if (result.upper_air_shape != nullptr) shape_reasons(false, *result.upper_air_shape, found);
  surface_reasons(result, found);
  upper_air_reasons(result, found);
  between_reasons(result, found);

  // The verdict is the gravest severity found; FAIL reasons are listed first, each group in the
  // order found.
  Assessment assessment;
  assessment.reasons = found.take();
  // The stable form matters: a plain partition could shuffle the reasons within each group and
  // lose the order in which they were found.
  std::stable_partition(assessment.reasons.begin(), assessment.reasons.end(),
                        [](const Reason& reason) { return reason.severity() == Severity::kFail; });
  assessment.verdict = gravest(assessment.reasons);
  return assessment;
}

// Works on its own copy of the assessment and judges the verdict anew from what is kept. If the
// only FAIL is set aside and a WARN remains, the result is WARN; if nothing remains, it is PASS.
// Reasons are appended to left_aside, which is not cleared first. Both lists keep the incoming
// order, so FAIL reasons still stand first for gravest().
Assessment without_converter_assembly(Assessment assessment, std::vector<Reason>& left_aside) {
  std::vector<Reason> kept;
  for (Reason& reason : assessment.reasons) {
    (reason.entry->converter_assembly ? left_aside : kept).push_back(std::move(reason));
  }
  assessment.reasons = std::move(kept);
  assessment.verdict = gravest(assessment.reasons);
  return assessment;
}

const char* verdict_name(Verdict verdict) {
  // The value of the verdict is the index, so kVerdictNames must keep the order of the
  // enumeration.
  return kVerdictNames[static_cast<std::size_t>(verdict)];
}

const char* severity_name(Severity severity) {
  return severity == Severity::kFail ? "FAIL" : "WARN";
}

}  // namespace korvadelin::qa
