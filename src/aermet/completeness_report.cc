/*
 * Turns the figures of a finished completeness check into the report's text and into one of three
 * verdicts. Each helper returns whole lines in both languages, or an empty string when its part
 * has nothing to say, and completeness_report fixes their order by appending them. The verdict is
 * worked out from the same Completeness, not from the text; the two agree on short quarters
 * because both ask meets_quarter_bound and meets_observed_bound. Nothing here prints or keeps
 * state between calls.
 */
#include "aermet/completeness_report.h"

#include "aermet/aermet_rules.h"
#include "aermet/console_lines.h"
#include "aermet/met_lines.h"

namespace korvadelin::aermet {
namespace {

using enum qa::LineCode;

// One line of the report in both languages.
std::string line(qa::LineCode id, qa::Facts facts = {}) { return both_languages(id, facts) + '\n'; }

constexpr std::int64_t kBound = kCompletenessPercent;

// The counts are phrased once, then set into one of two outer lines; with `whole` true the year
// and quarter of q are left out. Without an observed figure the flag is 0 and the share is empty
// text, so observed_complete_percent is called only when there is a figure to work from.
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

// The first line of a file that AERMOD cannot read, or that is longer than a met file's line.
std::string unreadable_lines(const std::optional<LineFault>& fault, std::int64_t count,
                             const std::string& file) {
  // Only the first faulty line is placed. `count` goes into the unreadable wording alone; a line
  // that is too long is told with the limit instead.
  if (!fault) return "";
  const auto at = static_cast<std::int64_t>(fault->line);
  if (fault->too_long) {
    return line(
        kMetLineTooLong,
        {{"at", at}, {"file", file}, {"bound", static_cast<std::int64_t>(kLongestMetLine)}});
  }
  return line(kMetLineUnreadable, {{"at", at}, {"file", file}, {"n", count}});
}

// The first place where the .PFL parts from the .SFC's hours.
std::string profile_lines(const ProfileFault& f, const std::string& file) {
  const qa::Facts facts = {{"at", static_cast<std::int64_t>(f.line)},
                           {"file", file},
                           {"hour", format_date_hour(f.at)},
                           {"expected", format_date_hour(f.expected)},
                           {"levels", std::int64_t{kMostLevels}}};
  switch (f.kind) {
    case ProfileFault::kOtherHour:
      return line(kPflOtherHour, facts);
    case ProfileFault::kEndsEarly:
      return line(kPflEndsEarly, facts);
    case ProfileFault::kBeyond:
      return line(kPflBeyond, facts);
    case ProfileFault::kTooManyLevels:
      break;
  }
  // kTooManyLevels leaves the switch to end here, so every path returns a value without a default
  // label, which could keep a compiler from warning about a kind added later.
  return line(kPflTooManyLevels, facts);
}

std::string version_lines(const Completeness& c) {
  // Without a header there is no version to judge; fault_lines reports that case with kSfcEmpty.
  if (!c.header) return "";
  const std::string& version = c.header->version;
  switch (c.version) {
    case VersionVerdict::kAccepted:
      return "";
    case VersionVerdict::kRefused:
      return version.empty() ? line(kVersionMissing)
                             : line(kVersionRefused, {{"version", version}});
    case VersionVerdict::kOutdated:
      return line(kVersionOutdated, {{"version", version}});
    case VersionVerdict::kOlder:
      break;
  }
  return line(kOldVersion, {{"version", version}});
}

// METPREP writes whole days: a period that stops within one was cut short.
std::string period_end_line(const Completeness& c) {
  if (!c.ends_within_day) return "";
  return line(kPeriodEndsWithinDay, {{"last", format_date_hour(c.last_hour)}});
}

std::string fault_lines(const Completeness& c, const std::string& sfc_name,
                        const std::string& pfl_name) {
  std::string text;
  if (c.first_fault) {
    // The kind is passed as the enumerator's number, so reordering that enum changes what this
    // line is given.
    text += line(kSfcOutOfSequence, {{"gaps", c.gaps},
                                     {"duplicates", c.duplicates},
                                     {"backward", c.backward},
                                     {"kind", static_cast<std::int64_t>(*c.first_fault)},
                                     {"at", format_date_hour(c.first_fault_at)},
                                     {"after", format_date_hour(c.first_fault_after)}});
  }
  text += unreadable_lines(c.sfc_unreadable, c.unreadable_lines, sfc_name);
  text += unreadable_lines(c.pfl_unreadable, c.pfl_unreadable_lines, pfl_name);
  if (c.pfl_fault) text += profile_lines(*c.pfl_fault, pfl_name);
  // A missing header and a header with no hours share this line, which is added once even when
  // both hold.
  if (!c.header || c.sfc_hours == 0) text += line(kSfcEmpty);
  return text;
}

std::string days_line(const Completeness& c) {
  if (c.days_without_height == 0) return line(kEveryDayHasHeight);
  std::string days;
  for (const std::string& day : c.first_days) days += (days.empty() ? "" : ", ") + day;
  // With 12 days counted and 10 kept in first_days, the ten dates are followed by ", ..."; with 3
  // counted and 3 kept, nothing is added. The count given is the full one either way.
  if (c.days_without_height > static_cast<std::int64_t>(c.first_days.size())) days += ", ...";
  return line(
      kDaysWithoutHeight,
      {{"n", c.days_without_height}, {"hours", c.convective_without_height}, {"listed", days}});
}

}  // namespace

std::string completeness_report(const Completeness& c, const std::string& sfc_name,
                                const std::string& pfl_name) {
  std::string text;
  if (c.header) {
    const SfcHeader& h = *c.header;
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
  text += fault_lines(c, sfc_name, pfl_name);
  text += version_lines(c);
  text += period_end_line(c);
  // A second pass over the quarters, so that shortfalls follow the faults instead of mixing with
  // the counts. The two bounds are tested independently, so one quarter can give two lines.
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

// Soundness is asked first, so an unsound result stays kUnsound however full its quarters are.
// After that, one quarter under either bound is enough for kIncomplete; the whole period's share
// is not consulted and cannot make up for it. A sound result with no quarters comes out as
// kComplete.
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
