#include "aermet/completeness_report.h"

#include <charconv>

#include "aermet/console_lines.h"
#include "qa/thresholds.h"

namespace korvadelin::aermet {
namespace {

// AERMOD 21112 refuses a .SFC whose AERMET version is below this (ME E395): 11059's.
constexpr int kOldestVersionAermodReads = 12345;

using enum qa::LineCode;

// One line of the report in both languages.
std::string line(qa::LineCode id, qa::Facts facts = {}) { return both_languages(id, facts) + '\n'; }

constexpr std::int64_t kBound = qa::kCompletenessPercent;

std::string quarter_line(const QuarterCompleteness& q, bool whole) {
  const qa::Bilingual counts = qa::phrase(
      kQuarterCounts, {{"hours", q.hours},
                       {"calm", q.calm},
                       {"missing", q.missing},
                       {"complete", complete_percent(q)},
                       {"observed", std::int64_t{q.observed.has_value()}},
                       {"observed_share", q.observed ? observed_complete_percent(q) : ""},
                       {"substituted", q.substituted}});
  if (whole) return line(kWholePeriodCounts, {{"counts", counts}});
  return line(
      kQuarterOfYearCounts,
      {{"year", std::int64_t{q.year}}, {"quarter", std::int64_t{q.quarter}}, {"counts", counts}});
}

// What the two figures count.
std::string figures_lines(const Completeness& c) {
  std::string text = line(kFigureComplete, {{"bound", kBound}});
  if (c.whole.observed) return text + line(kFigureObserved, {{"bound", kBound}});
  return text + line(kFigureNeedsRun);
}

std::string fault_lines(const Completeness& c) {
  std::string text;
  if (c.first_fault) {
    text += line(kSfcOutOfSequence, {{"gaps", c.gaps},
                                     {"duplicates", c.duplicates},
                                     {"backward", c.backward},
                                     {"kind", static_cast<std::int64_t>(*c.first_fault)},
                                     {"at", format_date_hour(c.first_fault_at)},
                                     {"after", format_date_hour(c.first_fault_after)}});
  }
  if (!c.pfl_matches) text += line(kPflMismatch, {{"pfl", c.pfl_hours}, {"sfc", c.sfc_hours}});
  if (c.unreadable_lines > 0) text += line(kSfcUnreadableLines, {{"n", c.unreadable_lines}});
  if (!c.header || c.sfc_hours == 0) text += line(kSfcEmpty);
  return text;
}

std::string days_line(const Completeness& c) {
  if (c.days_without_height == 0) return line(kEveryDayHasHeight);
  std::string days;
  for (const std::string& day : c.first_days) days += (days.empty() ? "" : ", ") + day;
  if (c.days_without_height > static_cast<std::int64_t>(c.first_days.size())) days += ", ...";
  return line(
      kDaysWithoutHeight,
      {{"n", c.days_without_height}, {"hours", c.convective_without_height}, {"listed", days}});
}

}  // namespace

std::string completeness_report(const Completeness& c, const std::string& sfc_name) {
  std::string text;
  if (c.header) {
    const SfcHeader& h = *c.header;
    const std::string about = "AERMET " + h.version + ", upper air " + h.upper_air_id +
                              ", surface " + h.surface_id + ", " + h.latitude + ' ' + h.longitude;
    text += line(kCompletenessHeader, {{"sfc", sfc_name},
                                       {"version", h.version},
                                       {"upper_air", h.upper_air_id},
                                       {"surface", h.surface_id},
                                       {"latitude", h.latitude},
                                       {"longitude", h.longitude}});
  }
  text += figures_lines(c);
  for (const QuarterCompleteness& q : c.quarters) text += quarter_line(q, false);
  if (!c.quarters.empty()) text += quarter_line(c.whole, true);
  text += fault_lines(c);
  int version = 0;
  if (c.header &&
      std::from_chars(c.header->version.data(), c.header->version.data() + c.header->version.size(),
                      version)
              .ec == std::errc() &&
      version < kOldestVersionAermodReads) {
    text += line(kOldVersion, {{"version", c.header->version}});
  }
  for (const QuarterCompleteness& q : c.quarters) {
    const std::int64_t year = q.year;
    const std::int64_t quarter = q.quarter;
    if (!meets_quarter_bound(q)) {
      text += line(kQuarterUnder, {{"year", year},
                                   {"quarter", quarter},
                                   {"share", complete_percent(q)},
                                   {"bound", kBound}});
    }
    if (!meets_observed_bound(q)) {
      text += line(kQuarterObservedUnder, {{"year", year},
                                           {"quarter", quarter},
                                           {"share", observed_complete_percent(q)},
                                           {"bound", kBound}});
    }
  }
  return text + days_line(c);
}

CompletenessVerdict completeness_verdict(const Completeness& c) {
  if (!c.sound()) return CompletenessVerdict::kUnsound;
  for (const QuarterCompleteness& q : c.quarters) {
    if (!meets_quarter_bound(q) || !meets_observed_bound(q)) {
      return CompletenessVerdict::kIncomplete;
    }
  }
  return CompletenessVerdict::kComplete;
}

}  // namespace korvadelin::aermet
