#include "aermet/completeness.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "aermet/aermet_rules.h"
#include "aermet/output_files.h"
#include "aermet/sfc_columns.h"
#include "aermet/words.h"
#include "run/calendar.h"
#include "run/csv_writer.h"

namespace korvadelin::aermet {
namespace {

using namespace sfc_column;
// The .PFL's date and hour lead its lines the same way, without the day of the year.
constexpr std::size_t kPflHour = 3;

constexpr int kCentury = 100;
constexpr int kHalfCentury = 50;
// Quarters are numbered year * 4 + (quarter - 1), as run/calendar.h numbers them.
constexpr std::int64_t kQuarters = 4;
// A word that is not a number, read as far below every bound of AERMOD's.
constexpr double kUnreadable = -1e30;

std::optional<double> number_of(std::string_view word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<int> whole_number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The hour number (run/calendar.h) of a .SFC hour, numbered 1 to 24 as the .SFC numbers them;
// nothing for another hour or an invalid date.
std::optional<std::int64_t> hour_index(const DateHour& h) {
  if (h.hour < 1 || h.hour > kHoursPerDay || !is_valid(h)) return std::nullopt;
  return hour_number(h);
}

// The calendar quarter of a valid date.
std::int64_t quarter_key(const DateHour& date) { return quarter_of_day(day_number(date)); }

// The header's words: the position, then "UA_ID:", "SF_ID:", "OS_ID:" and "VERSION:" each before
// its value; an identifier left blank is empty.
SfcHeader read_header(std::string_view line) {
  SfcHeader header;
  const std::vector<std::string_view> words = words_of(line);
  if (words.size() >= 2) {
    header.latitude = words[0];
    header.longitude = words[1];
  }
  const auto after = [&words](std::string_view label) {
    for (std::size_t n = 0; n + 1 < words.size(); ++n) {
      if (words[n] == label && !words[n + 1].ends_with(':')) return std::string(words[n + 1]);
    }
    return std::string();
  };
  header.upper_air_id = after("UA_ID:");
  header.surface_id = after("SF_ID:");
  header.version = after("VERSION:");
  return header;
}

// The values of a .SFC line that AERMOD checks.
SfcHourValues sfc_hour_values(const std::vector<std::string_view>& w) {
  const auto value = [&w](std::size_t column) {
    return number_of(w[column]).value_or(kUnreadable);
  };
  return {.speed = value(kSpeed),
          .direction = value(kDirection),
          .temperature = value(kTemperature),
          .obukhov = value(kObukhovLength),
          .convective_height = value(kConvectiveHeight),
          .mechanical_height = value(kMechanicalHeight),
          .friction_velocity = value(kFrictionVelocity),
          .convective_velocity = value(kConvectiveVelocity)};
}

// 100 x part / hours in tenths of a per cent, rounded down by share_in_tenths: "89.9".
std::string percent_of(std::int64_t part, std::int64_t hours) {
  if (hours <= 0) return "0.0";
  const std::int64_t tenths = share_in_tenths(part, hours);
  return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

bool meets_bound(std::int64_t part, std::int64_t hours) {
  return hours > 0 && meets_completeness(part, hours);
}

}  // namespace

std::string complete_percent(const QuarterCompleteness& q) {
  return percent_of(q.hours - q.missing, q.hours);
}

bool meets_quarter_bound(const QuarterCompleteness& q) {
  return meets_bound(q.hours - q.missing, q.hours);
}

std::string observed_complete_percent(const QuarterCompleteness& q) {
  return q.observed ? percent_of(std::min(*q.observed, q.hours), q.hours) : "";
}

bool meets_observed_bound(const QuarterCompleteness& q) {
  return !q.observed || meets_bound(std::min(*q.observed, q.hours), q.hours);
}

bool Completeness::sound() const {
  return header && sfc_hours > 0 && !first_fault && pfl_matches && unreadable_lines == 0;
}

void CompletenessCheck::HourDigest::add(std::int64_t index) {
  const auto u = static_cast<std::uint64_t>(index);
  ++count;
  sum += u;
  square_sum += u * u;
}

CompletenessCheck::CompletenessCheck(std::optional<int> first_year,
                                     std::optional<std::pair<DateHour, DateHour>> period,
                                     SfcHourSink sink)
    : first_year_(first_year), period_(period), sink_(std::move(sink)) {}

std::optional<int> CompletenessCheck::full_year(int two_digits,
                                                std::optional<int>& last_year) const {
  if (two_digits < 0 || two_digits >= kCentury) return std::nullopt;
  int year = 0;
  if (last_year) {
    year = *last_year - *last_year % kCentury + two_digits;
    if (year < *last_year - kHalfCentury) year += kCentury;
    if (year > *last_year + kHalfCentury) year -= kCentury;
  } else if (first_year_) {
    year = *first_year_ - *first_year_ % kCentury + two_digits;
    if (year < *first_year_ - 1) year += kCentury;
  } else {
    year = (two_digits < kHalfCentury ? 2000 : 1900) + two_digits;
  }
  last_year = year;
  return year;
}

void CompletenessCheck::sfc_line(std::string_view line) {
  if (!header_seen_) {
    header_seen_ = true;
    result_.header = read_header(line);
    return;
  }
  const std::vector<std::string_view> w = words_of(line);
  if (w.empty()) return;
  const std::optional<int> yy = w.size() > kTemperature ? whole_number(w[kYear]) : std::nullopt;
  const std::optional<int> year = yy ? full_year(*yy, sfc_year_) : std::nullopt;
  const std::optional<int> month = year ? whole_number(w[kMonth]) : std::nullopt;
  const std::optional<int> day = month ? whole_number(w[kDay]) : std::nullopt;
  const std::optional<int> hour = day ? whole_number(w[kHour]) : std::nullopt;
  const DateHour at{year.value_or(0), month.value_or(0), day.value_or(0), hour.value_or(0)};
  const std::optional<std::int64_t> index = hour ? hour_index(at) : std::nullopt;
  if (!index) {
    ++result_.unreadable_lines;
    return;
  }
  ++result_.sfc_hours;
  sfc_digest_.add(*index);
  const auto fault = [&](SequenceFault kind) {
    if (!result_.first_fault) {
      result_.first_fault = kind;
      result_.first_fault_at = at;
      result_.first_fault_after = last_hour_;
    }
  };
  if (last_index_ && *index == *last_index_) {
    ++result_.duplicates;
    fault(SequenceFault::kDuplicate);
    return;
  }
  if (last_index_ && *index < *last_index_) {
    ++result_.backward;
    fault(SequenceFault::kBackward);
    return;
  }
  if (last_index_ && *index > *last_index_ + 1) fault(SequenceFault::kGap);
  if (!first_index_) {
    first_index_ = index;
    first_hour_ = at;
  }
  last_index_ = index;
  last_hour_ = at;
  count_hour(at, w);
  if (sink_) sink_(at, w);
}

void CompletenessCheck::count_hour(const DateHour& at, const std::vector<std::string_view>& w) {
  QuarterCompleteness& q = present_[quarter_key(at)];
  ++q.hours;
  const std::optional<double> speed = number_of(w[kSpeed]);
  if (speed && calm_for_aermod(*speed)) {
    ++q.calm;
    return;
  }
  if (missing_for_aermod(sfc_hour_values(w))) ++q.missing;
  const std::optional<double> obukhov = number_of(w[kObukhovLength]);
  const std::optional<double> height = number_of(w[kConvectiveHeight]);
  const bool convective = obukhov && *obukhov < 0.0 && *obukhov >= kAermodMissingObukhov;
  // A Zic of 0 in a convective hour is no mixing height either: 11059 and 16216 write it after a
  // morning sounding too short to extend, and AERMOD takes it as valid.
  if (!convective || (height && *height > 0.0 && *height <= kAermodHighestMixingHeight)) return;
  ++result_.convective_without_height;
  const std::string date = format_date(at);
  if (date == last_day_without_height_) return;
  last_day_without_height_ = date;
  ++result_.days_without_height;
  if (result_.first_days.size() < kListedDays) result_.first_days.push_back(date);
}

void CompletenessCheck::pfl_line(std::string_view line) {
  const std::vector<std::string_view> w = words_of(line);
  if (w.size() <= kPflHour) return;
  const std::optional<int> yy = whole_number(w[kYear]);
  const std::optional<int> year = yy ? full_year(*yy, pfl_year_) : std::nullopt;
  const std::optional<int> month = whole_number(w[kMonth]);
  const std::optional<int> day = whole_number(w[kDay]);
  const std::optional<int> hour = whole_number(w[kPflHour]);
  if (!year || !month || !day || !hour) return;
  const std::optional<std::int64_t> index = hour_index({*year, *month, *day, *hour});
  if (!index || index == last_pfl_index_) return;
  last_pfl_index_ = index;
  ++result_.pfl_hours;
  pfl_digest_.add(*index);
}

Completeness CompletenessCheck::finish() {
  Completeness result = result_;
  result.pfl_matches = sfc_digest_ == pfl_digest_;
  if (!first_index_) return result;
  // The period: the data's when known, widened to every hour the .SFC holds.
  std::int64_t first = *first_index_;
  std::int64_t last = *last_index_;
  DateHour first_hour = first_hour_;
  DateHour last_hour = last_hour_;
  if (period_) {
    const std::optional<std::int64_t> from = hour_index(period_->first);
    const std::optional<std::int64_t> to = hour_index(period_->second);
    if (from && *from < first) first = *from, first_hour = period_->first;
    if (to && *to > last) last = *to, last_hour = period_->second;
  }
  // Each calendar quarter from the first hour's to the last hour's, with its hours in the period:
  // those that end in its days.
  for (std::int64_t key = quarter_key(first_hour); key <= quarter_key(last_hour); ++key) {
    const std::int64_t start = first_hour_ending_in(first_day_of_quarter(key));
    const std::int64_t end = first_hour_ending_in(first_day_of_quarter(key + 1));
    QuarterCompleteness q;
    q.year = static_cast<int>(key / kQuarters);
    q.quarter = static_cast<int>(key % kQuarters + 1);
    q.hours = std::min(end, last + 1) - std::max(start, first);
    const auto present = present_.find(key);
    const std::int64_t held = present == present_.end() ? 0 : present->second.hours;
    q.calm = present == present_.end() ? 0 : present->second.calm;
    q.missing = (present == present_.end() ? 0 : present->second.missing) + (q.hours - held);
    result.gaps += q.hours - held;
    result.whole.hours += q.hours;
    result.whole.calm += q.calm;
    result.whole.missing += q.missing;
    result.quarters.push_back(q);
  }
  return result;
}

std::optional<Completeness> check_completeness(const std::string& sfc_path,
                                               const std::string& pfl_path,
                                               std::optional<int> first_year,
                                               std::optional<std::pair<DateHour, DateHour>> period,
                                               SfcHourSink sink) {
  CompletenessCheck check(first_year, period, std::move(sink));
  if (!for_each_line(sfc_path, [&check](std::string_view line) { check.sfc_line(line); }) ||
      !for_each_line(pfl_path, [&check](std::string_view line) { check.pfl_line(line); })) {
    return std::nullopt;
  }
  return check.finish();
}

void add_input_figures(Completeness& c, const SubstitutionCount& substitutions,
                       const ObservedHours* observed) {
  c.whole.substituted = 0;
  c.whole.observed = observed ? std::optional<std::int64_t>(0) : std::nullopt;
  for (QuarterCompleteness& q : c.quarters) {
    q.substituted = substitutions.hours_in(q.year, q.quarter);
    c.whole.substituted += q.substituted;
    if (!observed) continue;
    q.observed = std::min(observed->observed(q.year, q.quarter), q.hours);
    *c.whole.observed += *q.observed;
  }
}

std::string completeness_csv(const Completeness& completeness) {
  std::string csv =
      "year,quarter,hours,calm,missing,complete_percent,observed_complete_percent,substituted\n";
  const auto row = [&csv](const std::string& year, const std::string& quarter,
                          const QuarterCompleteness& q) {
    CsvRow(csv, kPlainCsv)
        .field(year)
        .field(quarter)
        .number(q.hours)
        .number(q.calm)
        .number(q.missing)
        .field(complete_percent(q))
        .field(observed_complete_percent(q))
        .number(q.substituted)
        .end();
  };
  for (const QuarterCompleteness& q : completeness.quarters) {
    row(std::to_string(q.year), std::to_string(q.quarter), q);
  }
  row("all", "all", completeness.whole);
  return csv;
}

}  // namespace korvadelin::aermet
