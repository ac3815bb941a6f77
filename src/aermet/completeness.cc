/*
 * Counts the hours of a .SFC and its .PFL, line by line, into a Completeness and writes its
 * quarters as CSV. check_completeness drives one CompletenessCheck: sfc_line checks an hour's
 * place in the sequence, tallies it through count_hour and queues it in awaited_, and pfl_line
 * then matches levels against the front of that queue. An unreadable line or the first mismatch
 * sets pairing_over_ and empties the queue; later .PFL hours are counted but no longer compared.
 * finish turns the tallies into quarters, months and absent hours, so it comes after the last line
 * of both files, and add_input_figures after it.
 */
#include "aermet/completeness.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "aermet/aermet_rules.h"
#include "aermet/met_lines.h"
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
constexpr std::size_t kPflTopFlag = 5;

// The values AERMOD 21112 reads from each line, in order: the .SFC's 25 (date and hour, the 15
// scaling values, the precipitation code, rate, humidity, pressure and cloud cover) and the
// .PFL's 11 (date and hour, height, top flag, direction, speed, temperature, sigma-theta,
// sigma-w); what follows on a line is not read.
constexpr ValueKind I = ValueKind::kInteger;
constexpr ValueKind R = ValueKind::kReal;
constexpr ValueKind kSfcValues[] = {I, I, I, I, I, R, R, R, R, R, R, R, R,
                                    R, R, R, R, R, R, R, I, R, R, R, I};
constexpr ValueKind kPflValues[] = {I, I, I, I, R, I, R, R, R, R, R};

constexpr int kCentury = 100;
constexpr int kHalfCentury = 50;
// Quarters are numbered year * 4 + (quarter - 1), as run/calendar.h numbers them.
constexpr std::int64_t kQuarters = 4;
// A word that is not a number, read as far below every bound of AERMOD's.
constexpr double kUnreadable = -1e30;

// The number must take up the whole word: "1.5x" gives nothing, and so does a value out of a
// double's range.
std::optional<double> number_of(std::string_view word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// "12.0" gives nothing, since the characters after 12 are left over; so does a number too large
// for an int.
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

constexpr int kMonthsPerYear = 12;

// Neighbouring months have neighbouring keys, also across a year's end: December 2015 is 24191 and
// January 2016 is 24192. add_months steps through them by one and gets year and month back by
// division.
int month_key(int year, int month) { return year * kMonthsPerYear + month - 1; }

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
          .convective_velocity = value(kConvectiveVelocity),
          .cloud_cover = value(kCloudCover)};
}

// 100 x part / hours in tenths of a per cent, rounded down by share_in_tenths: "89.9".
std::string percent_of(std::int64_t part, std::int64_t hours) {
  // No hours gives "0.0" instead of a division by zero. With 1943 of 2160 hours the share is 89.95
  // per cent, so 899 tenths and "89.9".
  if (hours <= 0) return "0.0";
  const std::int64_t tenths = share_in_tenths(part, hours);
  return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

// Works on the counts themselves, not on the rounded text of percent_of. A quarter without hours
// does not meet the bound.
bool meets_bound(std::int64_t part, std::int64_t hours) {
  return hours > 0 && meets_completeness(part, hours);
}

}  // namespace

// Only missing hours are taken off, so calm hours count as complete.
std::string complete_percent(const QuarterCompleteness& q) {
  return percent_of(q.hours - q.missing, q.hours);
}

bool meets_quarter_bound(const QuarterCompleteness& q) {
  return meets_bound(q.hours - q.missing, q.hours);
}

// The observed count is capped at the quarter's hours, so the share cannot pass 100 per cent.
std::string observed_complete_percent(const QuarterCompleteness& q) {
  return q.observed ? percent_of(std::min(*q.observed, q.hours), q.hours) : "";
}

bool meets_observed_bound(const QuarterCompleteness& q) {
  return !q.observed || meets_bound(std::min(*q.observed, q.hours), q.hours);
}

// Meant for the result of finish, which sets pfl_matches; until then it keeps its default of true.
// Duplicates and backward hours need no test of their own, as each of them also sets first_fault
// if it is still empty. Hours absent at the ends of a given period do not count here: they show
// only as gaps and missing hours.
bool Completeness::sound() const {
  return header && sfc_hours > 0 && !first_fault && pfl_matches && unreadable_lines == 0 &&
         pfl_unreadable_lines == 0 && version != VersionVerdict::kRefused;
}

CompletenessCheck::CompletenessCheck(std::optional<int> first_year,
                                     std::optional<std::pair<DateHour, DateHour>> period,
                                     SfcHourSink sink)
    : first_year_(first_year), period_(period), sink_(std::move(sink)) {}

// Gives a two-digit year its century and remembers the result in last_year, which each file keeps
// for itself. A number outside 0 to 99 gives nothing and leaves last_year as it was.
std::optional<int> CompletenessCheck::full_year(int two_digits,
                                                std::optional<int>& last_year) const {
  if (two_digits < 0 || two_digits >= kCentury) return std::nullopt;
  int year = 0;
  if (last_year) {
    year = *last_year - *last_year % kCentury + two_digits;
    // Keeps the year within 50 of the last one. After 1999, 00 is first 1900, below 1949, and
    // becomes 2000; after 2000, 99 is first 2099, above 2050, and becomes 1999.
    if (year < *last_year - kHalfCentury) year += kCentury;
    if (year > *last_year + kHalfCentury) year -= kCentury;
  } else if (first_year_) {
    year = *first_year_ - *first_year_ % kCentury + two_digits;
    // A first year of 1999 with 00 gives 1900, which is below 1998 and so becomes 2000.
    if (year < *first_year_ - 1) year += kCentury;
  } else {
    year = (two_digits < kHalfCentury ? 2000 : 1900) + two_digits;
  }
  last_year = year;
  return year;
}

// Every such line is counted, but only the first one's place is kept.
void CompletenessCheck::note_unreadable(std::optional<LineFault>& first, std::int64_t& count,
                                        std::size_t line, bool too_long) {
  ++count;
  if (!first) first = LineFault{line, too_long};
}

// Takes one .SFC line: header, blank, yearly header or hour. The line number goes up before any
// return, so blank lines and headers are included in the numbers reported.
void CompletenessCheck::sfc_line(std::string_view line) {
  ++sfc_line_number_;
  if (!header_seen_) {
    // Set before the line is parsed: the first line is used up as the header even when read_header
    // cannot make sense of it, and is never tried as an hour.
    header_seen_ = true;
    result_.header = read_header(line);
    const std::optional<std::string> field = version_field(line);
    result_.version = version_verdict(field);
    version_field_ = field.value_or("");
    return;
  }
  const std::vector<std::string_view> w = words_of(line);
  if (w.empty()) return;
  // A file of several years may repeat the header after 31 December hour 24; AERMOD refuses a
  // version there other than the first header's.
  if (last_index_ && last_hour_.month == 12 && last_hour_.day == 31 &&
      last_hour_.hour == kHoursPerDay && line.find(':') != std::string_view::npos) {
    if (version_field(line).value_or("") != version_field_) {
      result_.version = VersionVerdict::kRefused;
    }
    return;
  }
  const bool readable = reads_as_record(line, kSfcValues);
  // Each part is read only if the one before it was, so `hour` has a value only when all four
  // have. The zeros in `at` merely fill in for unread parts, and `index` is then empty.
  const std::optional<int> yy = w.size() > kTemperature ? whole_number(w[kYear]) : std::nullopt;
  const std::optional<int> year = yy ? full_year(*yy, sfc_year_) : std::nullopt;
  const std::optional<int> month = year ? whole_number(w[kMonth]) : std::nullopt;
  const std::optional<int> day = month ? whole_number(w[kDay]) : std::nullopt;
  const std::optional<int> hour = day ? whole_number(w[kHour]) : std::nullopt;
  const DateHour at{year.value_or(0), month.value_or(0), day.value_or(0), hour.value_or(0)};
  const std::optional<std::int64_t> index = hour ? hour_index(at) : std::nullopt;
  if (!readable || !index) {
    note_unreadable(result_.sfc_unreadable, result_.unreadable_lines, sfc_line_number_, false);
    // AERMOD stops at this line: the .PFL's hours after it are not compared.
    pairing_over_ = true;
    awaited_.clear();
    // A line with a valid date but another value unreadable goes on: it is counted both as an
    // unreadable line and as an hour. Without a date it has no place in the sequence.
    if (!index) return;
  }
  // Queued ahead of the sequence checks, so a repeated or backward hour also waits for levels of
  // its own. The year is kept as written because the .PFL is compared in that form.
  if (!pairing_over_) {
    awaited_.push_back({{yy.value_or(0), at.month, at.day, at.hour}, at});
  }
  // Includes duplicates and backward hours, unlike the tallies of count_hour.
  ++result_.sfc_hours;
  // Keeps the first fault only. It must run before last_hour_ is updated, since that still holds
  // the hour before the break.
  const auto fault = [&](SequenceFault kind) {
    if (!result_.first_fault) {
      result_.first_fault = kind;
      result_.first_fault_at = at;
      result_.first_fault_after = last_hour_;
    }
  };
  // last_index_ stays where it is for a duplicate or backward hour, so the next line is compared
  // with the last hour in order. In 5, 6, 6, 7 the second 6 is a duplicate and 7 follows on
  // without a gap.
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
  // A gap does not return: the hour after it is present and is counted. The absent hours are not
  // added up here; finish finds them as the period's hours less those held.
  if (last_index_ && *index > *last_index_ + 1) fault(SequenceFault::kGap);
  // Hours are accepted in rising order only, so the first one accepted is also the earliest, as
  // finish takes it to be.
  if (!first_index_) {
    first_index_ = index;
    first_hour_ = at;
  }
  last_index_ = index;
  last_hour_ = at;
  count_hour(at, w);
  // The sink gets just the hours that were tallied, without duplicates and backward ones.
  if (sink_) sink_(at, w);
}

// The long line never came to sfc_line, so its number is passed in by the caller.
void CompletenessCheck::sfc_too_long(std::size_t line) {
  note_unreadable(result_.sfc_unreadable, result_.unreadable_lines, line, true);
  pairing_over_ = true;
  awaited_.clear();
}

// Has to come before pfl_end: with the queue emptied, an hour still waiting is not also reported
// as kEndsEarly.
void CompletenessCheck::pfl_too_long(std::size_t line) {
  note_unreadable(result_.pfl_unreadable, result_.pfl_unreadable_lines, line, true);
  pairing_over_ = true;
  awaited_.clear();
}

// Files one hour under its quarter and its month. The caller passes each hour once and in order,
// which the totals and the count of days below rely on.
void CompletenessCheck::count_hour(const DateHour& at, const std::vector<std::string_view>& w) {
  QuarterCompleteness& q = present_[quarter_key(at)];
  MonthCompleteness& m = present_months_[month_key(at.year, at.month)];
  ++q.hours;
  ++m.hours;
  const std::optional<double> speed = number_of(w[kSpeed]);
  // A calm hour leaves before the missing test, so no hour is both calm and missing, nor is a calm
  // hour looked at for a mixing height.
  if (speed && calm_for_aermod(*speed)) {
    ++q.calm;
    return;
  }
  if (const std::optional<MissingCause> cause = aermod_missing_cause(sfc_hour_values(w))) {
    ++q.missing;
    ++m.missing;
    ++result_.missing_by_cause[static_cast<std::size_t>(*cause)];
  }
  const std::optional<double> obukhov = number_of(w[kObukhovLength]);
  const std::optional<double> height = number_of(w[kConvectiveHeight]);
  // Convective means a negative Obukhov length no lower than kAermodMissingObukhov; anything below
  // that limit is not taken as convective.
  const bool convective = obukhov && *obukhov < 0.0 && *obukhov >= kAermodMissingObukhov;
  // A Zic of 0 in a convective hour is no mixing height either: 11059 and 16216 write it after a
  // morning sounding too short to extend, and AERMOD takes it as valid.
  if (!convective || (height && *height > 0.0 && *height <= kAermodHighestMixingHeight)) return;
  ++result_.convective_without_height;
  const std::string date = format_date(at);
  // Comparing with the last such day is enough, because hours come in order and those of one day
  // stand together. Six such hours on one day add 6 hours but 1 day.
  if (date == last_day_without_height_) return;
  last_day_without_height_ = date;
  ++result_.days_without_height;
  if (result_.first_days.size() < kListedDays) result_.first_days.push_back(date);
}

// Records the first mismatch and ends the pairing. The waiting hour is read for the report before
// the queue is cleared; if none waits, `expected` stays a default DateHour.
void CompletenessCheck::profile_fault(ProfileFault::Kind kind, const DateHour& at) {
  if (!result_.pfl_fault) {
    result_.pfl_fault = ProfileFault{kind, pfl_line_number_, at,
                                     awaited_.empty() ? DateHour{} : awaited_.front().at};
  }
  pairing_over_ = true;
  awaited_.clear();
}

// Takes one level of the .PFL and matches it against the oldest .SFC hour still waiting.
void CompletenessCheck::pfl_line(std::string_view line) {
  ++pfl_line_number_;
  const std::vector<std::string_view> w = words_of(line);
  if (w.empty()) return;
  const bool readable = reads_as_record(line, kPflValues);
  if (!readable) {
    note_unreadable(result_.pfl_unreadable, result_.pfl_unreadable_lines, pfl_line_number_, false);
    pairing_over_ = true;
    awaited_.clear();
    return;
  }
  // A readable line holds four integers first and the top flag as the sixth value.
  const int yy = whole_number(w[kYear]).value_or(-1);
  const WrittenHour written{yy, whole_number(w[kMonth]).value_or(0),
                            whole_number(w[kDay]).value_or(0),
                            whole_number(w[kPflHour]).value_or(0)};
  const std::optional<int> year = full_year(yy, pfl_year_);
  const DateHour at{year.value_or(0), written.month, written.day, written.hour};
  // Counted before the pairing test, so pfl_hours keeps rising after the files have parted.
  count_profile_hour(at);
  if (pairing_over_) return;
  if (awaited_.empty()) return profile_fault(ProfileFault::kBeyond, at);
  // The waiting hour leaves the queue only at a top flag. If hour 5 never has one, the first level
  // of hour 6 is compared with hour 5 and reported here.
  if (!(written == awaited_.front().written)) return profile_fault(ProfileFault::kOtherHour, at);
  // levels_ counts this line too: with kMostLevels at 50, the 50th level passes and the 51st is a
  // fault.
  if (++levels_ > kMostLevels) return profile_fault(ProfileFault::kTooManyLevels, at);
  // AERMOD reads an hour's levels until one whose flag is not 0.
  if (whole_number(w[kPflTopFlag]).value_or(0) != 0) {
    awaited_.erase(awaited_.begin());
    levels_ = 0;
  }
}

// Successive levels of one hour share an index and count once: three lines of hour 1 and two of
// hour 2 make 2. A date that is not valid is not counted.
void CompletenessCheck::count_profile_hour(const DateHour& at) {
  const std::optional<std::int64_t> index = hour_index(at);
  if (!index || index == last_pfl_index_) return;
  last_pfl_index_ = index;
  ++result_.pfl_hours;
}

// May be called twice, by check_completeness and again by finish: the first call that finds an
// hour waiting ends the pairing, so the second does nothing.
void CompletenessCheck::pfl_end() {
  if (awaits_profile()) profile_fault(ProfileFault::kEndsEarly, {});
}

Completeness CompletenessCheck::finish() {
  pfl_end();
  Completeness result = result_;
  result.pfl_matches = !result.pfl_fault;
  // Without a single hour accepted there is no period to divide, so quarters and months stay
  // empty.
  if (!first_index_) return result;
  result.last_hour = last_hour_;
  result.ends_within_day = last_hour_.hour != kHoursPerDay;
  // The period: the data's when known, widened to every hour the .SFC holds.
  std::int64_t first = *first_index_;
  std::int64_t last = *last_index_;
  DateHour first_hour = first_hour_;
  DateHour last_hour = last_hour_;
  if (period_) {
    const std::optional<std::int64_t> from = hour_index(period_->first);
    const std::optional<std::int64_t> to = hour_index(period_->second);
    // The given period can only widen the range, never cut off hours the .SFC holds. Index and
    // date move together, since the loop below picks quarters by date and counts hours by index.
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
    // `end` is exclusive and `last` inclusive, hence last + 1. With start 1000, end 3160, first
    // 1500 and last 4000, the quarter has 3160 - 1500 = 1660 hours.
    q.hours = std::min(end, last + 1) - std::max(start, first);
    const auto present = present_.find(key);
    const std::int64_t held = present == present_.end() ? 0 : present->second.hours;
    q.calm = present == present_.end() ? 0 : present->second.calm;
    // Absent hours are added to those found missing: of 2160 hours with 2150 held and 20 of them
    // missing, 30 are missing and gaps grows by 10. A quarter with no hour in the .SFC is missing
    // whole.
    q.missing = (present == present_.end() ? 0 : present->second.missing) + (q.hours - held);
    result.gaps += q.hours - held;
    result.whole.hours += q.hours;
    result.whole.calm += q.calm;
    result.whole.missing += q.missing;
    result.quarters.push_back(q);
  }
  // Absent hours have no line for count_hour to see, so their cause is filled in from the total
  // here.
  result.missing_by_cause[static_cast<std::size_t>(MissingCause::kAbsent)] = result.gaps;
  add_months(first, last, result);
  return result;
}

// Each calendar month from the first hour's to the last hour's (hour indexes), with its hours in
// the period and its missing hours, the absent ones included.
void CompletenessCheck::add_months(std::int64_t first, std::int64_t last,
                                   Completeness& result) const {
  const auto day_of = [](std::int64_t index) {
    // Rounds down for negative indexes too, where C++ division would round towards zero: -1 and
    // -24 both give day -1, and -25 gives day -2.
    return date_of_day(index >= 0 ? index / kHoursPerDay : (index + 1) / kHoursPerDay - 1);
  };
  const DateHour from = day_of(first);
  const DateHour to = day_of(last);
  for (int key = month_key(from.year, from.month); key <= month_key(to.year, to.month); ++key) {
    const int year = key / kMonthsPerYear;
    const int month = key % kMonthsPerYear + 1;
    const std::int64_t start = day_number(year, month, 1) * kHoursPerDay;
    // December ends where 1 January of the next year starts, as there is no month 13 to ask for.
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

// Each .SFC hour is followed at once by its .PFL levels, which keeps the queue short.
std::optional<Completeness> check_completeness(const std::string& sfc_path,
                                               const std::string& pfl_path,
                                               std::optional<int> first_year,
                                               std::optional<std::pair<DateHour, DateHour>> period,
                                               SfcHourSink sink) {
  CompletenessCheck check(first_year, period, std::move(sink));
  BoundedLineReader sfc(sfc_path, kLongestMetLine);
  BoundedLineReader pfl(pfl_path, kLongestMetLine);
  if (!sfc.opened() || !pfl.opened()) return std::nullopt;
  bool pfl_done = false;
  // The .PFL's lines while an .SFC hour waits for its levels, or all that are left.
  const auto read_profile = [&](bool all) {
    while (!pfl_done && (all || check.awaits_profile())) {
      const std::optional<std::string_view> line = pfl.next();
      if (!line) {
        pfl_done = true;
        // Noted before pfl_end, so that the cut-off is reported as a line too long and not as a
        // file that ends early.
        if (pfl.too_long()) check.pfl_too_long(pfl.line_number());
        check.pfl_end();
        return;
      }
      check.pfl_line(*line);
    }
  };
  while (const std::optional<std::string_view> line = sfc.next()) {
    check.sfc_line(*line);
    read_profile(false);
  }
  // Comes before the rest of the .PFL is read: the pairing is then over, and the lines left are
  // not reported as hours beyond the .SFC's last.
  if (sfc.too_long()) check.sfc_too_long(sfc.line_number());
  read_profile(true);
  // A read that failed part of the way gives no result at all, rather than figures for a part of
  // the period.
  if (sfc.failed() || pfl.failed()) return std::nullopt;
  return check.finish();
}

// Needs the quarters that finish lists. The whole period's sums start again from zero, so a second
// call does not double them.
void add_input_figures(Completeness& c, const SubstitutionCount& substitutions,
                       const ObservedHours* observed) {
  c.whole.substituted = 0;
  c.whole.observed = observed ? std::optional<std::int64_t>(0) : std::nullopt;
  for (QuarterCompleteness& q : c.quarters) {
    q.substituted = substitutions.hours_in(q.year, q.quarter);
    c.whole.substituted += q.substituted;
    if (!observed) continue;
    // Capped at the quarter's hours in the period, and the whole period sums the capped figures.
    q.observed = std::min(observed->observed(q.year, q.quarter), q.hours);
    *c.whole.observed += *q.observed;
  }
}

// Year and quarter are passed to `row` as text because the last row carries "all" where `whole`
// itself holds zeros.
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
