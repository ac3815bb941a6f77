/*
 * Counts what the written surface file makes of each input hour, and where it differs from what
 * was read. Each record passes once, in input order, through screening counts, loss counts, wind
 * runs and the wind rose, whatever its date. The sequence check then decides whether the hour also
 * enters the day counts, the diurnal cycle and the chart series. All results gather in one
 * statistics object, while the previous hour, its record and the current runs carry over between
 * calls, so the order of calls affects the result.
 */
#include "qa/surface_check.h"

#include <algorithm>
#include <cmath>

#include "aermet/aermet_release.h"
#include "aermet/aermet_rules.h"
#include "records/field_input.h"
#include "records/layout.h"
#include "records/scaled_integer.h"

namespace korvadelin::qa {
namespace {

constexpr std::int32_t kTwoDigitLimit = 99;
constexpr std::size_t kFirstValueItem = 4;  // items 0 to 3 of a surface record are the date
constexpr double kTenthsPerUnit = 10.0;

// The year is passed as its distance from kYearBase, so a year before the base is negative and
// fails here too.
bool fits_two_digits(std::int32_t value) { return value >= 0 && value <= kTwoDigitLimit; }

// Lists `event` when fewer than kListedEvents are listed.
template <class Event>
void list(std::vector<Event>& listed, Event event) {
  // Later events are dropped, so the list holds the earliest ones; the totals are counted by the
  // callers and go on past this limit.
  if (listed.size() < kListedEvents) listed.push_back(std::move(event));
}

// Counts one hour whose value is lost and lists the first kListedEvents of them.
void count_lost(std::int64_t& count, std::vector<LostValue>& listed, const SurfaceRecord& record,
                const TracedRecord& traced, float read) {
  ++count;
  list(listed, LostValue{record.when, traced.line, read});
}

// Whether two records hold the same values; a value that is not a number in both is the same.
// Fields of the same characters convert to the same value, so only fields whose characters differ
// are converted, by the reader's own conversion of an F field (both converted when they were read).
bool same_values(const TracedRecord& a, const TracedRecord& b) {
  // The layout's columns and the traced fields share one index, which starts after the date, so
  // two records are compared by their values alone.
  const std::vector<Column>& columns = system_layouts().surface_record.columns;
  for (std::size_t k = kFirstValueItem; k < kFirstValueItem + kSurfaceValueCount; ++k) {
    const std::string_view text_a = a.field(k);
    const std::string_view text_b = b.field(k);
    if (text_a == text_b) continue;
    const float value_a = read_fixed_field(text_a, columns[k].digits);
    const float value_b = read_fixed_field(text_b, columns[k].digits);
    // NaN compares unequal even to itself, so without the second test two unreadable fields with
    // different characters would count as a conflict. Fields such as " 5.0" and "05.0" differ as
    // text but convert to the same number and do not conflict.
    if (value_a != value_b && !(std::isnan(value_a) && std::isnan(value_b))) return false;
  }
  return true;
}

}  // namespace

namespace {

// The order is fixed by the position constants in the header, and the two wind items must stay
// last, because the screening loop takes every entry before kDirectionItem as a non-wind item. The
// assertion below checks names against places, not this order.
constexpr std::array<SurfaceItem, kSurfaceItemCount> kItemTable{{
    {"line1.item5", "precipitation", 1, line1_item::kPrecipitation},
    {"line1.item6", "sea-level pressure", 1, line1_item::kSeaLevelPressure},
    {"line1.item7", "station pressure", 1, line1_item::kStationPressure},
    {"line1.item8", "ceiling height", 1, line1_item::kCeiling},
    {"line1.item9", "total sky cover", 1, line1_item::kSkyCover},
    {"line2.item6", "visibility", 2, line2_item::kVisibility},
    {"line2.item7", "dry-bulb temperature", 2, line2_item::kTemperature},
    {"line2.item8", "wet-bulb temperature", 2, line2_item::kWetBulb},
    {"line2.item9", "dew point", 2, line2_item::kDewPoint},
    {"line2.item10", "relative humidity", 2, line2_item::kHumidity},
    {"line2.item11", "wind direction", 2, line2_item::kDirection},
    {"line2.item12", "wind speed", 2, line2_item::kSpeed},
}};

// An item's name says its place: "line2.item12" is item 12 of line 2.
constexpr bool names_its_place(const SurfaceItem& s) {
  const std::string_view name = s.name;
  // Eleven characters is the shortest full name, as in "line1.item5"; testing the size first keeps
  // the later indexing and substr calls within the text. The line number is compared as a single
  // digit.
  if (name.size() < 11 || name.substr(0, 4) != "line" || name[4] != '0' + s.line ||
      name.substr(5, 5) != ".item") {
    return false;
  }
  std::size_t number = 0;
  for (const char c : name.substr(10)) {
    if (c < '0' || c > '9') return false;
    // For "line2.item12" the number grows from 0 to 1 and then to 12.
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number == s.item;
}
static_assert(std::ranges::all_of(kItemTable, names_its_place));

}  // namespace

const std::array<SurfaceItem, kSurfaceItemCount> kSurfaceItems = kItemTable;

WrittenItems written_items(const SurfaceLine1& line1, const SurfaceLine2& line2) {
  WrittenItems written;
  for (std::size_t k = 0; k < kSurfaceItemCount; ++k) {
    const SurfaceItem& item = kSurfaceItems[k];
    // Item numbers count from 1 and the arrays from 0, hence the subtraction. Values and screening
    // results are taken from the same place, so index k means the same item in both.
    written.values[k] = item.line == 1 ? line1.items[item.item - 1] : line2.items[item.item - 1];
    written.how[k] = item.line == 1 ? line1.how[item.item - 1] : line2.how[item.item - 1];
  }
  return written;
}

std::int64_t days_with_temperature(const SurfaceStats& stats) {
  return std::ranges::count_if(stats.days,
                               [](const DayCounts& day) { return day.temperature > 0; });
}

const DayCounts* find_day(const std::vector<DayCounts>& days, std::int64_t day) {
  // The binary search needs the days in ascending order. It stops at the first day not before the
  // wanted one: with days 10 and 12, a search for 11 stops at 12, and the equality test turns that
  // into null. The pointer refers into the vector and is lost when the vector reallocates.
  const auto found = std::lower_bound(
      days.begin(), days.end(), day,
      [](const DayCounts& counts, std::int64_t wanted) { return counts.day < wanted; });
  return found != days.end() && found->day == day ? &*found : nullptr;
}

SurfaceCheck::SurfaceCheck(std::string file, AuditLog* audit, std::optional<float> elevation)
    : file_(std::move(file)), audit_(audit), plausibility_(elevation) {}

void SurfaceCheck::audit(const SurfaceRecord& record, const TracedRecord& traced,
                         const SurfaceItem& item, std::int32_t written, std::string_view reason) {
  if (audit_ == nullptr) return;
  // Value numbers count from 1. Dry-bulb temperature is value 3, so it is read from values[2], and
  // its original text from field 4 + 3 - 1 = 6, after the four date fields.
  const std::string read = show_read(record.values[item.value() - 1]);
  const std::string shown = show_read(written);
  audit_->add({file_, traced.line, record.when, item.meaning,
               traced.field(kFirstValueItem + item.value() - 1), read, shown, reason});
}

std::optional<std::int64_t> SurfaceCheck::check_sequence(const SurfaceRecord& record,
                                                         const TracedRecord& traced) {
  const DateHour& when = record.when;
  // The three date tests are independent, and one record can raise several counters;
  // bad_date_hours still rises by only one when a date is both invalid and unwritable.
  const bool unwritable = !fits_two_digits(record.when.year - kYearBase) ||
                          !fits_two_digits(record.when.month) ||
                          !fits_two_digits(record.when.day) || !fits_two_digits(record.when.hour);
  const bool invalid = !is_valid(when);
  const aermet::YearRange extract_years = aermet::years_carried(aermet::AermetRelease::k24142);
  const bool beyond_extract = when.year < extract_years.first || when.year > extract_years.last;
  stats_.unwritable_dates += unwritable ? 1 : 0;
  stats_.invalid_dates += invalid ? 1 : 0;
  stats_.bad_date_hours += unwritable || invalid ? 1 : 0;
  stats_.bad_extract_date_hours += beyond_extract || invalid ? 1 : 0;
  // Leaving before the previous hour is touched means that the next valid record is compared with
  // the last valid one, as if this record were absent from the sequence.
  if (invalid) return std::nullopt;
  stats_.hours_numbered_0 += when.hour == 0 ? 1 : 0;
  stats_.hours_numbered_24 += when.hour == 24 ? 1 : 0;
  const std::int64_t hour = hour_number(when);
  stats_.period.extend(when);

  if (has_previous_) {
    // A step of 1 is the normal case and counts nothing. From hour 100 to hour 104 the step is 4:
    // one gap of 3 missing hours, listed as 101 to 103.
    const std::int64_t step = hour - previous_hour_;
    if (step == 0) {
      ++stats_.duplicate_hours;
      list(stats_.listed_duplicates, ListedHour{when, traced.line});
      // The comparison is with the record directly before, so a third record for the same hour is
      // held against the second, not the first.
      if (!same_values(traced, previous_traced_)) {
        ++stats_.conflicting_hours;
        list(stats_.listed_conflicting, ConflictingHour{when, traced.line, previous_line_});
      }
    } else if (step < 0) {
      ++stats_.backward_hours;
      list(stats_.listed_backward, BackwardHour{when, traced.line, date_hour_of(previous_hour_)});
    } else if (step > 1) {
      ++stats_.gaps;
      stats_.missing_hours += step - 1;
      stats_.longest_gap = std::max(stats_.longest_gap, step - 1);
      list(stats_.listed_gaps,
           Gap{date_hour_of(previous_hour_ + 1), date_hour_of(hour - 1), step - 1});
    }
  }
  // This must be settled before previous_hour_ is overwritten below; afterwards the hour would
  // never be later than the stored one.
  const bool forward = !has_previous_ || hour > previous_hour_;
  has_previous_ = true;
  previous_hour_ = hour;
  previous_traced_ = traced;
  previous_line_ = traced.line;
  if (!forward) return std::nullopt;
  return hour;
}

void SurfaceCheck::add(const SurfaceRecord& record, const TracedRecord& traced,
                       const SurfaceLine1& line1, const SurfaceLine2& line2) {
  // Raised first because the plausibility check below receives this count, so the first record is
  // passed as 1.
  ++stats_.records;
  const WrittenItems items = written_items(line1, line2);
  const std::array<std::int32_t, kSurfaceItemCount>& written = items.values;

  std::array<bool, kSurfaceItemCount> valid{};
  // Only a value the screening kept counts as valid; a replaced or carried one does not, even if
  // the number written looks plausible.
  for (std::size_t k = 0; k < kSurfaceItemCount; ++k) valid[k] = items.how[k] == Screening::kKept;
  for (std::size_t k = 0; k < kDirectionItem; ++k) {
    if (valid[k]) continue;
    ++stats_.replaced[k];
    audit(record, traced, kSurfaceItems[k], written[k], kReasonOutOfRange);
  }
  for (std::size_t k : {kDirectionItem, kSpeedItem}) {
    if (valid[k]) continue;
    ++stats_.replaced[k];
    // The carry had no usable wind to offer, so the item is counted here in addition to its
    // replacement.
    if (written[k] == kMissingWind) {
      ++(k == kDirectionItem ? stats_.direction_carried_missing : stats_.speed_carried_missing);
    }
    audit(record, traced, kSurfaceItems[k], written[k], kReasonCarried);
  }

  // A precipitation above the written range is written as 0, the value for no rain.
  const float precipitation = record.values[kSurfaceItems[kPrecipitationItem].value() - 1];
  if (items.how[kPrecipitationItem] == Screening::kAboveRange) {
    count_lost(stats_.precipitation_lost, stats_.listed_precipitation_lost, record, traced,
               precipitation);
  }
  // A station pressure below the written range is written as missing; from
  // aermet::kLowestStationPressure up it is a reading of a high station, not a code.
  const float pressure = record.values[kSurfaceItems[kPressureItem].value() - 1];
  // Both conditions are needed: a value below the range that is too low even for a high station is
  // treated as a code and not counted as a lost reading.
  if (items.how[kPressureItem] == Screening::kBelowRange &&
      aermet::high_station_pressure(pressure)) {
    count_lost(stats_.station_pressure_lost, stats_.listed_station_pressure_lost, record, traced,
               pressure);
  }
  plausibility_.add(stats_.plausibility, stats_.records, record.when, line1, line2);

  const bool carried = line2.direction_carried || line2.speed_carried;
  // A run is counted over successive records and ends only at a record with neither wind item
  // carried.
  carried_run_ = carried ? carried_run_ + 1 : 0;
  stats_.carried_hours += carried ? 1 : 0;
  stats_.longest_carried_run = std::max(stats_.longest_carried_run, carried_run_);
  const bool calm = record.values[kSurfaceItems[kSpeedItem].value() - 1] == 0.0f;
  calm_run_ = calm ? calm_run_ + 1 : 0;
  stats_.calm_hours += calm ? 1 : 0;
  stats_.longest_calm_run = std::max(stats_.longest_calm_run, calm_run_);
  // A calm carries the previous hour's speed; unless that is still missing, or the direction is
  // missing or 0, AERMET reads a wind. A wind of its own from 0 to 9.9° truncates to direction 0.
  const std::int32_t direction = written[kDirectionItem];
  const bool read_as_calm = direction == aermet::kDirectionReadAsCalm;
  if (calm && written[kSpeedItem] != kMissingWind && direction != kMissingWind && !read_as_calm) {
    ++stats_.calms_written_as_wind;
  }
  if (valid[kDirectionItem] && valid[kSpeedItem] && read_as_calm) ++stats_.winds_written_as_calm;

  // The rose takes the direction as read, because the written one has lost its fraction, but the
  // speed as written. An hour with a carried item enters only if it is a calm, and then without a
  // direction.
  if (valid[kDirectionItem] && valid[kSpeedItem]) {
    stats_.rose.add(record.values[kSurfaceItems[kDirectionItem].value() - 1], written[kSpeedItem]);
  } else if (calm) {
    ++stats_.rose.calms;
  }

  // The call advances the sequence state, so it must happen exactly once per record. Everything
  // after the return applies only to hours that move the sequence forward.
  const std::optional<std::int64_t> hour = check_sequence(record, traced);
  if (!hour) return;
  const std::int64_t day_number = day_ended_by(*hour);
  // Only the last entry is compared, so a day's hours must arrive together to share one entry.
  if (stats_.days.empty() || stats_.days.back().day != day_number) {
    stats_.days.push_back({.day = day_number});
  }
  DayCounts& day = stats_.days.back();
  ++day.hours;
  if (valid[kTemperatureItem]) ++day.temperature;
  if (valid[kSpeedItem]) ++day.speed;
  if (valid[kDirectionItem]) ++day.direction;
  if (valid[kTemperatureItem] && valid[kSpeedItem] && valid[kDirectionItem]) ++day.all;
  if (valid[kTemperatureItem]) stats_.diurnal.add(record.when.hour, written[kTemperatureItem]);

  HourlySeries::Values values;
  const auto in_units = [&](std::size_t k) -> std::optional<double> {
    // An empty value keeps a replaced item off the chart instead of plotting its missing code. A
    // valid temperature written as 215 is charted as 21.5.
    if (!valid[k]) return std::nullopt;
    return static_cast<double>(written[k]) / kTenthsPerUnit;
  };
  values[kTemperatureChannel] = in_units(kTemperatureItem);
  values[kPressureChannel] = in_units(kPressureItem);
  // A calm is charted as the 0 it is, though the converter writes the carried speed.
  values[kSpeedChannel] = calm ? std::optional<double>(0.0) : in_units(kSpeedItem);
  stats_.series.add(*hour, values, calm);
}

}  // namespace korvadelin::qa
