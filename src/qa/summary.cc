#include "qa/summary.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "qa/thresholds.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::qa {
namespace {

std::string count_of(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// A value in tenths as a decimal number: 10135 gives "1013.5".
std::string tenths(std::int64_t value) {
  const std::int64_t magnitude = value < 0 ? -value : value;
  return std::string(value < 0 ? "-" : "") + std::to_string(magnitude / 10) + '.' +
         std::to_string(magnitude % 10);
}

std::string period_text(const Period& period) {
  if (!period.seen) return "none";
  const DateHour& first = period.first_written;
  const DateHour& last = period.last_written;
  return format_date_hour(first) + " to " + format_date_hour(last);
}

std::string yes_no(bool value) { return value ? "yes" : "no"; }

std::string item_label(const SurfaceItem& item) {
  std::string label = std::string(item.name) + " (value " + std::to_string(item.value);
  if (!item.meaning.empty()) label += ", " + std::string(item.meaning);
  return label + ')';
}

class FactList {
 public:
  void add(std::string key, std::string value) {
    facts_.push_back({std::move(key), std::move(value)});
  }
  void add(std::string key, std::int64_t value) { add(std::move(key), std::to_string(value)); }
  void list(const std::string& key, const std::vector<std::string>& events, std::int64_t count) {
    for (const std::string& event : events) add(key, event);
    if (count > static_cast<std::int64_t>(events.size())) {
      add(key, "and " + std::to_string(count - static_cast<std::int64_t>(events.size())) + " more");
    }
  }
  std::vector<Fact> take() { return std::move(facts_); }

 private:
  std::vector<Fact> facts_;
};

void surface_facts(const CheckResult& result, FactList& facts) {
  const SurfaceStats& s = result.surface;
  facts.add("surface file", result.surface_file);
  facts.add("surface period", period_text(s.period));
  facts.add("surface records read", s.records);
  facts.add("surface hours written", s.records);
  facts.add("surface input left after the record bound", yes_no(s.input_continues));
  facts.add("surface hours with an invalid date", s.invalid_dates);
  facts.add("surface hours whose date does not fit two digits", s.unwritable_dates);
  for (std::size_t k = 0; k < kDirectionItem; ++k) {
    facts.add("surface replaced " + item_label(kSurfaceItems[k]), s.replaced[k]);
  }
  for (std::size_t k : {kDirectionItem, kSpeedItem}) {
    facts.add("surface invalid and carried " + item_label(kSurfaceItems[k]), s.replaced[k]);
  }
  facts.add("surface carried but still 999 " + item_label(kSurfaceItems[kDirectionItem]),
            s.direction_carried_missing);
  facts.add("surface carried but still 999 " + item_label(kSurfaceItems[kSpeedItem]),
            s.speed_carried_missing);
  facts.add("surface hours with carried wind", s.carried_hours);
  facts.add("surface longest run of carried hours", s.longest_carried_run);
  facts.add("surface calm hours in the input (speed 0.0)", s.calm_hours);
  facts.add("surface longest calm run", s.longest_calm_run);
  facts.add("surface gaps", s.gaps);
  facts.add("surface missing hours", s.missing_hours);
  facts.add("surface longest gap in hours", s.longest_gap);
  facts.list("surface gap", s.listed_gaps, s.gaps);
  facts.add("surface duplicate hours", s.duplicate_hours);
  facts.list("surface duplicate hour", s.listed_duplicates, s.duplicate_hours);
  facts.add("surface backward hours", s.backward_hours);
  facts.list("surface backward hour", s.listed_backward, s.backward_hours);
  facts.add("surface quarters without any hour", empty_quarters(s));
  for (const QuarterShare& q : quarter_shares(s)) {
    const std::string prefix = "surface " + format_quarter(q.quarter) + ' ';
    facts.add(prefix + "hours expected", q.expected);
    const auto share = [&](const char* name, std::int64_t valid) {
      facts.add(prefix + "valid " + name,
                format_share(valid, q.expected) + " (" + count_of(valid, "hour", "hours") + ")");
    };
    share("temperature", q.temperature);
    share("wind speed", q.speed);
    share("wind direction", q.direction);
  }
}

void upper_air_facts(const CheckResult& result, FactList& facts) {
  const UpperAirStats& u = result.upper_air;
  facts.add("upper-air file", result.upper_air_file);
  facts.add("upper-air period", period_text(u.period));
  facts.add("upper-air records read", u.records);
  facts.add("upper-air input left after the record bound", yes_no(u.input_continues));
  facts.add("upper-air records with an invalid date", u.invalid_dates);
  facts.add("upper-air soundings written", u.soundings);
  facts.add("upper-air levels written", u.levels);
  facts.add("upper-air levels dropped for an invalid dew point", u.dropped_levels);
  facts.add("upper-air records ignored outside soundings", u.ignored_records);
  facts.add("upper-air records closing a sounding", u.closing_records);
  facts.add("upper-air open sounding discarded at the end",
            u.discarded ? "yes, " + count_of(u.discarded_levels, "level", "levels") +
                              " from line " + std::to_string(u.discarded_line)
                        : "no");
  for (std::size_t k = 0; k < kLevelItemCount; ++k) {
    if (static_cast<LevelItem>(k) == LevelItem::kDewPoint) continue;  // dropped, never replaced
    facts.add("upper-air replaced " + std::string(kLevelItemNames[k]), u.replaced[k]);
  }
  facts.add("upper-air wind direction missing for an invalid wind speed", u.direction_for_speed);
  facts.add("upper-air days with soundings", static_cast<std::int64_t>(u.days.size()));
  std::map<std::int64_t, std::int64_t> days_by_count;
  for (const auto& [day, count] : u.days) ++days_by_count[count];
  for (const auto& [count, days] : days_by_count) {
    facts.add("upper-air days with " + count_of(count, "sounding", "soundings"), days);
  }
  for (std::size_t hour = 0; hour < u.hours.size(); ++hour) {
    if (u.hours[hour] == 0) continue;
    facts.add("upper-air soundings at hour " + format_hour(static_cast<std::int32_t>(hour)),
              u.hours[hour]);
  }
  facts.add("upper-air soundings with an invalid date", u.undated_soundings);
  facts.add(
      "upper-air soundings with fewer than " + std::to_string(kShortSoundingLevels) + " levels",
      u.short_soundings);
  facts.list("upper-air short sounding", u.listed_short, u.short_soundings);
  facts.add("upper-air soundings whose pressure does not fall with height",
            u.non_monotonic_soundings);
  facts.list("upper-air non-monotonic sounding", u.listed_non_monotonic, u.non_monotonic_soundings);
  facts.add("upper-air soundings with a missing surface height", u.missing_surface_height);
  facts.add("upper-air first sounding surface pressure",
            u.first_surface_pressure ? tenths(*u.first_surface_pressure) + " hPa" : "none");
  facts.add("upper-air highest level written",
            u.top_height ? std::to_string(*u.top_height) + " m" : "none");
}

bool surface_pressure_recognised(const UpperAirStats& u) {
  return u.first_surface_pressure && *u.first_surface_pressure >= kLowestSurfacePressure &&
         *u.first_surface_pressure <= kHighestSurfacePressure;
}

const std::string kPressureRange =
    tenths(kLowestSurfacePressure) + "-" + tenths(kHighestSurfacePressure) + " hPa";

}  // namespace

std::int64_t hours_within_period(const SurfaceStats& surface, std::int64_t begin,
                                 std::int64_t end) {
  if (!surface.period.seen) return 0;
  const std::int64_t from = std::max(begin, surface.period.first_hour);
  const std::int64_t to = std::min(end, surface.period.last_hour + 1);
  return to > from ? to - from : 0;
}

bool meets_completeness(std::int64_t valid, std::int64_t expected) {
  return valid * 100 >= expected * kCompletenessPercent;
}

std::string format_share(std::int64_t valid, std::int64_t expected) {
  if (expected <= 0) return "-";
  return tenths(valid * 1000 / expected) + " %";
}

std::vector<QuarterShare> quarter_shares(const SurfaceStats& surface) {
  std::vector<QuarterShare> shares;
  for (const DayCounts& counts : surface.days) {
    const std::int64_t day = counts.day;
    const std::int64_t quarter = quarter_of_day(day);
    if (shares.empty() || shares.back().quarter != quarter) {
      const std::int64_t begin = first_hour_ending_in(first_day_of_quarter(quarter));
      const std::int64_t end = first_hour_ending_in(first_day_of_quarter(quarter + 1));
      shares.push_back({quarter, hours_within_period(surface, begin, end), 0, 0, 0});
    }
    const std::int64_t room =
        hours_within_period(surface, first_hour_ending_in(day), first_hour_ending_in(day + 1));
    QuarterShare& share = shares.back();
    share.temperature += std::min<std::int64_t>(counts.temperature, room);
    share.speed += std::min<std::int64_t>(counts.speed, room);
    share.direction += std::min<std::int64_t>(counts.direction, room);
  }
  return shares;
}

std::int64_t empty_quarters(const SurfaceStats& surface) {
  if (!surface.period.seen) return 0;
  const std::int64_t first = quarter_of_day(day_ended_by(surface.period.first_hour));
  const std::int64_t last = quarter_of_day(day_ended_by(surface.period.last_hour));
  return (last - first + 1) - static_cast<std::int64_t>(quarter_shares(surface).size());
}

std::vector<Fact> summary_facts(const CheckResult& result) {
  FactList facts;
  surface_facts(result, facts);
  upper_air_facts(result, facts);
  return facts.take();
}

std::vector<std::string> downstream_notes(const CheckResult& result) {
  const UpperAirStats& u = result.upper_air;
  std::vector<std::string> notes;
  notes.push_back(
      "The surface file's hours must be local standard time and the upper-air file's hours "
      "UTC.");
  notes.push_back(
      "Soundings reach at most 5000 m and 500 hPa, so a preprocessor that needs data up to "
      "5000 m above ground extends them.");
  if (!u.first_surface_pressure) {
    notes.push_back(
        "No sounding is written, so AERMET stage 1 (11059/16216) finds no surface "
        "pressure to recognise the upper-air file by.");
  } else {
    notes.push_back("The first sounding's surface pressure is " +
                    tenths(*u.first_surface_pressure) + " hPa, " +
                    (surface_pressure_recognised(u) ? "within " : "outside ") + kPressureRange +
                    ", so AERMET stage 1 (11059/16216) " +
                    (surface_pressure_recognised(u) ? "recognises" : "does not recognise") +
                    " the upper-air file.");
  }
  notes.push_back(
      "Every hour carries the letter \"A\", so AERMET stage 3 adds 0.26 m/s to wind speeds unless "
      "ASOS adjustment is switched off.");
  notes.push_back(
      "A surface height of 0 or below is written as missing and AERMET then drops the "
      "surface level: " +
      count_of(u.missing_surface_height, "sounding has", "soundings have") +
      " a missing surface height.");
  return notes;
}

Assessment assess(const CheckResult& result) {
  const SurfaceStats& s = result.surface;
  const UpperAirStats& u = result.upper_air;
  std::vector<std::string> fails;
  std::vector<std::string> warns;

  if (s.records == 0) {
    fails.push_back("the surface file has no usable data: no hour was read");
  } else if (!s.period.seen) {
    fails.push_back("the surface file has no usable data: no hour has a valid date");
  }
  if (u.soundings == 0)
    fails.push_back("the upper-air file has no usable data: no sounding is written");
  for (const QuarterShare& q : quarter_shares(s)) {
    const auto check = [&](const char* name, std::int64_t valid) {
      if (meets_completeness(valid, q.expected)) return;
      fails.push_back("surface " + format_quarter(q.quarter) + " valid " + name + ' ' +
                      format_share(valid, q.expected) + " is below " +
                      std::to_string(kCompletenessPercent) + " %");
    };
    check("temperature", q.temperature);
    check("wind speed", q.speed);
    check("wind direction", q.direction);
  }
  if (const std::int64_t empty = empty_quarters(s); empty > 0) {
    fails.push_back("surface " + count_of(empty, "quarter has", "quarters have") + " no hour");
  }

  if (s.gaps > 0) {
    warns.push_back("surface " + count_of(s.gaps, "gap", "gaps") + " (" +
                    count_of(s.missing_hours, "missing hour", "missing hours") + ")");
  }
  if (s.duplicate_hours > 0) {
    warns.push_back("surface " + count_of(s.duplicate_hours, "duplicate hour", "duplicate hours"));
  }
  if (s.backward_hours > 0) {
    warns.push_back("surface " + count_of(s.backward_hours, "backward hour", "backward hours"));
  }
  if (s.invalid_dates > 0 || s.unwritable_dates > 0) {
    warns.push_back("surface " +
                    count_of(std::max(s.invalid_dates, s.unwritable_dates), "hour", "hours") +
                    " with an invalid or unwritable date");
  }
  if (s.longest_carried_run > kCarriedRunHours) {
    warns.push_back("surface wind carried over " + std::to_string(s.longest_carried_run) +
                    " hours in a row (more than " + std::to_string(kCarriedRunHours) + ")");
  }
  if (s.input_continues) {
    warns.push_back("surface input goes on after the " + std::to_string(kSurfaceRecordBound) +
                    "-record bound");
  }
  if (u.short_soundings > 0) {
    warns.push_back("upper-air " + count_of(u.short_soundings, "sounding", "soundings") +
                    " with fewer than " + std::to_string(kShortSoundingLevels) + " levels");
  }
  if (u.non_monotonic_soundings > 0) {
    warns.push_back("upper-air " + count_of(u.non_monotonic_soundings, "sounding", "soundings") +
                    " whose pressure does not fall with height");
  }
  if (u.first_surface_pressure && !surface_pressure_recognised(u)) {
    warns.push_back("upper-air first sounding surface pressure " +
                    tenths(*u.first_surface_pressure) + " hPa is outside " + kPressureRange);
  }
  if (u.invalid_dates > 0) {
    warns.push_back("upper-air " + count_of(u.invalid_dates, "record", "records") +
                    " with an invalid date");
  }
  if (u.discarded) warns.push_back("upper-air sounding open at the end of the file is not written");
  if (u.input_continues) {
    warns.push_back("upper-air input goes on after the " + std::to_string(kUpperAirRecordBound) +
                    "-record bound");
  }

  Assessment assessment;
  assessment.verdict = !fails.empty()   ? Verdict::kFail
                       : !warns.empty() ? Verdict::kWarn
                                        : Verdict::kPass;
  assessment.reasons = std::move(fails);
  assessment.reasons.insert(assessment.reasons.end(), warns.begin(), warns.end());
  return assessment;
}

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "PASS";
    case Verdict::kWarn:
      return "WARN";
    case Verdict::kFail:
      return "FAIL";
  }
  return "";
}

std::string summary_text(const CheckResult& result) {
  std::string out;
  for (const Fact& fact : summary_facts(result)) out += fact.key + ": " + fact.value + '\n';
  for (const std::string& note : downstream_notes(result)) out += "note: " + note + '\n';
  const Assessment assessment = assess(result);
  for (const std::string& reason : assessment.reasons) out += "reason: " + reason + '\n';
  out += std::string("result: ") + verdict_name(assessment.verdict) + '\n';
  return out;
}

}  // namespace korvadelin::qa
