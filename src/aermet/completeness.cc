#include "aermet/completeness.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "aermet/output_files.h"
#include "aermet/sfc_columns.h"
#include "aermet/words.h"
#include "qa/thresholds.h"
#include "run/calendar.h"

namespace korvadelin::aermet {
namespace {

using namespace sfc_column;
// The .PFL's date and hour lead its lines the same way, without the day of the year.
constexpr std::size_t kPflHour = 3;

// AERMOD's bounds for a missing value (its checks of each hour).
constexpr double kHighestSpeed = 90.0;
constexpr double kHighestDirection = 900.0;
constexpr double kLowestDirection = -9.0;
constexpr double kHighestTemperature = 900.0;
constexpr double kMissingObukhov = -99990.0;
constexpr double kHighestMixingHeight = 90000.0;
constexpr double kHighestFrictionVelocity = 9.0;

constexpr int kCentury = 100;
constexpr int kHalfCentury = 50;
constexpr int kHoursPerDay = 24;
constexpr int kMonthsPerQuarter = 3;
constexpr int kQuarters = 4;
constexpr std::int64_t kTenthsOfPercent = 1000;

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

std::optional<std::int64_t> valid_day_number(int year, int month, int day) {
  if (!is_valid({year, month, day, 0})) return std::nullopt;
  return day_number(year, month, day);
}

// Hour 1 of a day is its first, hour 24 its last.
std::optional<std::int64_t> hour_index(const DateHour& h) {
  if (h.hour < 1 || h.hour > kHoursPerDay) return std::nullopt;
  const std::optional<std::int64_t> day = valid_day_number(h.year, h.month, h.day);
  if (!day) return std::nullopt;
  return *day * kHoursPerDay + h.hour - 1;
}

int quarter_key(int year, int month) { return year * kQuarters + (month - 1) / kMonthsPerQuarter; }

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

constexpr int kMonthsPerYear = 12;
constexpr double kMostCloudCover = 10.0;  // tenths

int month_key(int year, int month) { return year * kMonthsPerYear + month - 1; }

// 100 x part / hours in tenths of a per cent, rounded down, so that a quarter below a bound is
// never shown at the bound: "89.9".
std::string percent_of(std::int64_t part, std::int64_t hours) {
  if (hours <= 0) return "0.0";
  const std::int64_t tenths = part * kTenthsOfPercent / hours;
  return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

bool meets_bound(std::int64_t part, std::int64_t hours) {
  return hours > 0 && part * 100 >= hours * qa::kCompletenessPercent;
}

}  // namespace

std::optional<MissingCause> aermod_missing_cause(const std::vector<std::string_view>& w) {
  const auto value = [&w](std::size_t column) { return number_of(w[column]).value_or(-1e30); };
  const double speed = value(kSpeed);
  const double direction = value(kDirection);
  const double temperature = value(kTemperature);
  const double obukhov = value(kObukhovLength);
  const double convective_height = value(kConvectiveHeight);
  const double mechanical_height = value(kMechanicalHeight);
  const double friction = value(kFrictionVelocity);
  const double convective_velocity = value(kConvectiveVelocity);
  const double cloud_cover = value(kCloudCover);
  const auto beyond_height = [](double h) { return h > kHighestMixingHeight || h < 0.0; };
  if (speed >= kHighestSpeed || speed < 0.0 || direction > kHighestDirection ||
      direction <= kLowestDirection) {
    return MissingCause::kWind;
  }
  if (temperature > kHighestTemperature || temperature <= 0.0) return MissingCause::kTemperature;
  const bool layer_missing = obukhov < kMissingObukhov || beyond_height(mechanical_height) ||
                             friction < 0.0 || friction >= kHighestFrictionVelocity;
  const bool without_height = obukhov < 0.0 && beyond_height(convective_height);
  const bool convective_missing =
      without_height || (convective_velocity < 0.0 && obukhov < 0.0 && obukhov > kMissingObukhov);
  if (!layer_missing && !convective_missing) return std::nullopt;
  if (!layer_missing && without_height) return MissingCause::kNoMorningSounding;
  if (cloud_cover < 0.0 || cloud_cover > kMostCloudCover) return MissingCause::kCloudCover;
  return MissingCause::kOther;
}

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
  QuarterCompleteness& q = present_[quarter_key(at.year, at.month)];
  MonthCompleteness& m = present_months_[month_key(at.year, at.month)];
  ++q.hours;
  ++m.hours;
  const std::optional<double> speed = number_of(w[kSpeed]);
  if (speed && *speed == 0.0) {
    ++q.calm;
    return;
  }
  if (const std::optional<MissingCause> cause = aermod_missing_cause(w)) {
    ++q.missing;
    ++m.missing;
    ++result_.missing_by_cause[static_cast<std::size_t>(*cause)];
  }
  const std::optional<double> obukhov = number_of(w[kObukhovLength]);
  const std::optional<double> height = number_of(w[kConvectiveHeight]);
  const bool convective = obukhov && *obukhov < 0.0 && *obukhov >= kMissingObukhov;
  // A Zic of 0 in a convective hour is no mixing height either: 11059 and 16216 write it after a
  // morning sounding too short to extend, and AERMOD takes it as valid.
  if (!convective || (height && *height > 0.0 && *height <= kHighestMixingHeight)) return;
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
  // Each calendar quarter from the first hour's to the last hour's, with its hours in the period.
  for (int key = quarter_key(first_hour.year, first_hour.month);
       key <= quarter_key(last_hour.year, last_hour.month); ++key) {
    const int year = key / kQuarters;
    const int quarter = key % kQuarters + 1;
    const int first_month = (quarter - 1) * kMonthsPerQuarter + 1;
    const std::int64_t start = day_number(year, first_month, 1) * kHoursPerDay;
    const std::int64_t end =
        (quarter == kQuarters ? day_number(year + 1, 1, 1)
                              : day_number(year, first_month + kMonthsPerQuarter, 1)) *
        kHoursPerDay;
    QuarterCompleteness q;
    q.year = year;
    q.quarter = quarter;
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
  result.missing_by_cause[static_cast<std::size_t>(MissingCause::kAbsent)] = result.gaps;
  add_months(first, last, result);
  return result;
}

// Each calendar month from the first hour's to the last hour's (hour indexes), with its hours in
// the period and its missing hours, the absent ones included.
void CompletenessCheck::add_months(std::int64_t first, std::int64_t last,
                                   Completeness& result) const {
  const auto day_of = [](std::int64_t index) {
    return date_of_day(index >= 0 ? index / kHoursPerDay : (index + 1) / kHoursPerDay - 1);
  };
  const DateHour from = day_of(first);
  const DateHour to = day_of(last);
  for (int key = month_key(from.year, from.month); key <= month_key(to.year, to.month); ++key) {
    const int year = key / kMonthsPerYear;
    const int month = key % kMonthsPerYear + 1;
    const std::int64_t start = day_number(year, month, 1) * kHoursPerDay;
    const std::int64_t end =
        (month == kMonthsPerYear ? day_number(year + 1, 1, 1) : day_number(year, month + 1, 1)) *
        kHoursPerDay;
    MonthCompleteness m{year, month, std::min(end, last + 1) - std::max(start, first), 0};
    const auto present = present_months_.find(key);
    const std::int64_t held = present == present_months_.end() ? 0 : present->second.hours;
    m.missing = (present == present_months_.end() ? 0 : present->second.missing) + m.hours - held;
    result.months.push_back(m);
  }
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
    csv += year + ',' + quarter + ',' + std::to_string(q.hours) + ',' + std::to_string(q.calm) +
           ',' + std::to_string(q.missing) + ',' + complete_percent(q) + ',' +
           observed_complete_percent(q) + ',' + std::to_string(q.substituted) + '\n';
  };
  for (const QuarterCompleteness& q : completeness.quarters) {
    row(std::to_string(q.year), std::to_string(q.quarter), q);
  }
  row("all", "all", completeness.whole);
  return csv;
}

}  // namespace korvadelin::aermet
