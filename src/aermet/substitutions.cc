/*
 * Lists the values substituted in the hours and counts them by hour and quarter. A FillLog writes
 * one row per logged value; a SubstitutionList later reads those rows back and merges them with
 * what the .SFC's flags and the I70 messages tell. For an .SFC hour it settles a held hour 23
 * first, then the logged rows up to that hour, then the hour's own rows, which keeps the list in
 * time order as long as the hours and the log are. finish() must come last, to settle what still
 * waits.
 */
#include "aermet/substitutions.h"

#include <charconv>
#include <utility>

#include "aermet/sfc_columns.h"
#include "aermet/words.h"
#include "run/csv_writer.h"

namespace korvadelin::aermet {
namespace {

using namespace sfc_column;

// AERMET's missing codes in the .SFC.
constexpr double kHighestTemperature = 900.0;  // 999.0
// A cloud cover is tenths, 0 to 10: 24142 writes 99 for a missing one, 16216 passes its own
// code 9999 through.
constexpr int kMostCloudCover = 10;

constexpr int kQuarters = 4;
constexpr int kMonthsPerQuarter = 3;

constexpr std::string_view kSwappedText = "SWAPPED HR 23 INTO HR 24";

// The whole word must be the number: "12" gives 12, while "12x", "+12" and an empty word give
// nullopt.
template <typename T>
std::optional<T> number_of(std::string_view word) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Hours run 1 to 24, so day D's hour 24 gives 24D + 23 and hour 1 of day D + 1 gives 24D + 24: no
// gap or clash at midnight.
std::int64_t hour_key(const DateHour& at) { return day_number(at) * kHoursPerDay + at.hour - 1; }

// March 2015 gives 8060, December 2015 gives 8063 and January 2016 gives 8064.
// SubstitutionCount::hours_in must build the same key.
int quarter_key(const DateHour& at) {
  return at.year * kQuarters + (at.month - 1) / kMonthsPerQuarter;
}

// The date and hour that lead a row: "2015-03-03,10,...".
std::optional<DateHour> row_time(std::string_view row) {
  // Splitting at commas and hyphens alike makes the date three fields and the hour the fourth.
  const std::vector<std::string_view> fields = words_of(row, ",-");
  if (fields.size() < 4) return std::nullopt;
  const std::optional<int> year = number_of<int>(fields[0]);
  const std::optional<int> month = number_of<int>(fields[1]);
  const std::optional<int> day = number_of<int>(fields[2]);
  const std::optional<int> hour = number_of<int>(fields[3]);
  if (!year || !month || !day || !hour) return std::nullopt;
  const DateHour at{*year, *month, *day, *hour};
  if (at.hour < 1 || at.hour > kHoursPerDay || !is_valid(at)) return std::nullopt;
  return at;
}

// Both bounds are strict: 999.0, zero, a negative value and a word that is no number count as
// missing.
bool temperature_present(const std::vector<std::string_view>& w) {
  const std::optional<double> t = number_of<double>(w[kTemperature]);
  return t && *t<kHighestTemperature&& * t> 0.0;
}

// A cover of 10 is present; 99, 9999 and a word such as "5.0", which is not a whole number, are
// missing.
bool cloud_cover_present(const std::vector<std::string_view>& w) {
  const std::optional<int> c = number_of<int>(w[kCloudCover]);
  return c && *c >= 0 && *c <= kMostCloudCover;
}

}  // namespace

// row_time and flush_fills read these rows back and depend on the order: date and hour lead, and
// the value stands last, so that a row without one ends in a comma.
std::string substitution_row(const DateHour& at, std::string_view variable, std::string_view method,
                             std::string_view value) {
  std::string row;
  CsvRow csv(row, kPlainCsv);
  csv.field(format_date(at)).number(at.hour).field(variable).field(method).field(value);
  csv.end();
  return row;
}

void FillLog::add(const DateHour& at, std::string_view variable, std::string_view method,
                  std::string_view value) {
  file_.buffer() += substitution_row(at, variable, method, value);
  file_.written();
  ++values_;
}

SfcSubstitutionFlags sfc_substitution_flags(const std::vector<std::string_view>& words) {
  SfcSubstitutionFlags flags;
  for (std::size_t n = kFirstFlag; n < words.size(); ++n) {
    const std::string_view w = words[n];
    // A flag can name both variables though only one was substituted: NoPersC_SubT sets
    // temperature alone, SubC-NoPersT cloud cover alone.
    if (w == "Sub_TT" || w == "NoPersC_SubT") flags.temperature = true;
    if (w == "Sub_CC" || w == "SubC-NoPersT") flags.cloud_cover = true;
    if (w == "Sub_CC-TT") flags.temperature = flags.cloud_cover = true;
  }
  return flags;
}

std::vector<int> swapped_days(std::string_view messages) {
  std::vector<int> days;
  while (!messages.empty()) {
    // For a last line without a newline find gives npos, which min turns into the line's length;
    // the min below keeps remove_prefix within the text.
    const std::size_t end = std::min(messages.find('\n'), messages.size());
    const std::string_view line = messages.substr(0, end);
    messages.remove_prefix(std::min(end + 1, messages.size()));
    if (line.find(kSwappedText) == std::string_view::npos) continue;
    const std::vector<std::string_view> w = words_of(line);
    // The text alone is not enough: the third word must be I70. The first is the day of the year
    // that sfc_hour compares; repeats are kept, as the same day can return in another year.
    const std::optional<int> day =
        w.size() > 2 && w[2] == "I70" ? number_of<int>(w[0]) : std::nullopt;
    if (day) days.push_back(*day);
  }
  return days;
}

std::int64_t SubstitutionCount::hours_in(int year, int quarter) const {
  // `quarter` runs 1 to 4: 2015 and 4 give 8063, the key of October to December. A quarter without
  // substitutions gives 0.
  const auto found = hours_by_quarter.find(year * kQuarters + quarter - 1);
  return found == hours_by_quarter.end() ? 0 : found->second;
}

SubstitutionList::SubstitutionList(Release release, const std::string& fills_path,
                                   std::vector<int> swapped, FileWriter* out)
    : release_(release), swapped_(std::move(swapped)), out_(out) {
  if (!fills_path.empty()) fills_.emplace(fills_path);
  // Without `out` the substitutions are only counted.
  if (out_) {
    out_->buffer().append(kSubstitutionsHeader);
    out_->written();
  }
}

void SubstitutionList::emit(const DateHour& at, std::string_view row, bool aermet) {
  if (out_) {
    out_->buffer().append(row);
    out_->written();
  }
  ++(aermet ? count_.aermet_values : count_.own_values);
  const std::int64_t key = hour_key(at);
  // Rows of one hour must arrive together to count as one: temperature and cloud cover at hour 10
  // add two values but one hour.
  if (last_hour_ == key) return;
  last_hour_ = key;
  ++count_.hours;
  ++count_.hours_by_quarter[quarter_key(at)];
}

void SubstitutionList::flush_fills(std::optional<std::int64_t> through,
                                   const std::vector<std::string_view>* words) {
  if (!fills_) return;
  for (;;) {
    // Holds a row read ahead of its hour until a later call reaches it, hence a string of its own
    // and not a view.
    if (!next_fill_) {
      const std::optional<std::string_view> line = fills_->next();
      if (!line) return;
      if (line->empty()) continue;
      next_fill_ = std::string(*line);
    }
    const std::optional<DateHour> at = row_time(*next_fill_);
    if (!at) {  // not a row of a FillLog
      next_fill_.reset();
      continue;
    }
    if (through && hour_key(*at) > *through) return;
    if (next_fill_->ends_with(',')) {
      // AERMET's own fill of an hour, its value the .SFC's; an hour absent from the .SFC reached
      // AERMOD as missing, and is not listed.
      if (words != nullptr && hour_key(*at) == *through) {
        std::string row = *next_fill_;
        append_csv_field(row, (*words)[kPressure], kPlainCsv);
        end_csv_row(row, kPlainCsv);
        emit(*at, row, true);
      }
    } else {
      end_csv_row(*next_fill_, kPlainCsv);
      emit(*at, *next_fill_, false);
    }
    next_fill_.reset();
  }
}

std::vector<SubstitutionList::Row> SubstitutionList::flag_rows(
    const DateHour& at, const std::vector<std::string_view>& w) const {
  const SfcSubstitutionFlags flags = sfc_substitution_flags(w);
  const bool older = release_ != Release::k24142;
  // 16216 fills hour 24 from the hours before it: it reads no further than the day.
  const std::string_view method =
      older && at.hour == kHoursPerDay ? kAermetPersistence : kAermetInterpolation;
  std::vector<Row> rows;
  if (flags.temperature) {
    // The value is copied because the row may wait in pending_ beyond this call, while `w` holds
    // only views.
    rows.push_back({at, substituted::kTemperature, method, std::string(w[kTemperature])});
  }
  if (flags.cloud_cover) {
    rows.push_back({at, substituted::kCloudCover, method, std::string(w[kCloudCover])});
  }
  return rows;
}

void SubstitutionList::resolve_pending(const std::optional<DateHour>& next_at,
                                       const std::vector<std::string_view>& next_words) {
  if (!pending_) return;
  // 16216 interpolates hour 23 only towards an observed hour 24 of the same day; without one it
  // repeats the hour before.
  const DateHour& at = pending_->at;
  const bool next_is_24 = next_at && next_at->hour == kHoursPerDay && next_at->year == at.year &&
                          next_at->month == at.month && next_at->day == at.day;
  const SfcSubstitutionFlags next_flags =
      next_is_24 ? sfc_substitution_flags(next_words) : SfcSubstitutionFlags{};
  for (Row& row : pending_->rows) {
    bool observed_after = false;
    if (next_is_24 && row.variable == substituted::kTemperature) {
      // A value that AERMET filled at hour 24 is no observation: with Sub_TT at both hours, hour
      // 23 is listed as persistence.
      observed_after = temperature_present(next_words) && !next_flags.temperature;
    }
    if (next_is_24 && row.variable == substituted::kCloudCover) {
      observed_after = cloud_cover_present(next_words) && !next_flags.cloud_cover;
    }
    const std::string_view method = observed_after ? kAermetInterpolation : kAermetPersistence;
    emit(at, substitution_row(at, row.variable, method, row.value), true);
  }
  pending_.reset();
}

void SubstitutionList::sfc_hour(const DateHour& at, const std::vector<std::string_view>& w) {
  // A row too short to hold the cloud cover, or with an impossible time, is ignored before
  // anything pending is touched.
  if (w.size() <= kCloudCover || at.hour < 1 || at.hour > kHoursPerDay || !is_valid(at)) return;
  // Only the next day in swapped_ is compared, so the days must come in the .SFC's order. An
  // unreadable day of the year equals none.
  const bool swapped = at.hour == kHoursPerDay && next_swap_ < swapped_.size() &&
                       number_of<int>(w[kDayOfYear]) == swapped_[next_swap_];
  // A swapped hour 24 held hour 23's values, missing ones included, when hour 23 was filled.
  if (swapped) {
    // Both codes fail the presence tests, so a held hour 23 is listed as persistence and not as
    // interpolation.
    std::vector<std::string_view> as_missing = w;
    as_missing[kTemperature] = "999.0";
    as_missing[kCloudCover] = "99";
    resolve_pending(at, as_missing);
  } else {
    resolve_pending(at, w);
  }
  flush_fills(hour_key(at), &w);
  if (swapped) {
    ++next_swap_;
    const std::pair<std::string_view, std::size_t> copied[] = {
        {substituted::kWindSpeed, kSpeed},
        {substituted::kWindDirection, kDirection},
        {substituted::kTemperature, kTemperature},
        {substituted::kPrecipitation, kPrecipitationAmount},
        {substituted::kRelativeHumidity, kHumidity},
        {substituted::kStationPressure, kPressure},
        {substituted::kCloudCover, kCloudCover}};
    for (const auto& [variable, column] : copied) {
      emit(at, substitution_row(at, variable, kAermetHour23Copied, w[column]), true);
    }
    // The flags are not read for this hour: its temperature and cloud cover are already listed as
    // copied.
    return;
  }
  std::vector<Row> rows = flag_rows(at, w);
  if (rows.empty()) return;
  // The method for hour 23 depends on hour 24, so the rows wait and resolve_pending replaces the
  // method from flag_rows. Nothing is overwritten, as pending_ was emptied above.
  if (release_ != Release::k24142 && at.hour == kHoursPerDay - 1) {
    pending_ = Pending{at, std::move(rows)};
    return;
  }
  for (const Row& row : rows) {
    emit(at, substitution_row(at, row.variable, row.method, row.value), true);
  }
}

SubstitutionCount SubstitutionList::finish() {
  // With no hour to follow, a held hour 23 becomes persistence. The rest of the log comes after
  // it; pressure rows left there are dropped, having no .SFC words to take a value from.
  resolve_pending(std::nullopt, {});
  flush_fills(std::nullopt);
  return count_;
}

}  // namespace korvadelin::aermet
