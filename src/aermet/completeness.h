// The completeness of a METPREP output as AERMOD will count it: the .SFC's header, every hour of
// the period present once and in order, the .PFL's hours against the .SFC's, and per calendar
// quarter the hours, the calm hours and the missing hours by AERMOD's own rule, with the days that
// have no convective mixing height. Both files are read line by line, so memory stays the same
// whatever the length of the period.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/observed_hours.h"
#include "aermet/substitutions.h"
#include "run/calendar.h"

namespace korvadelin::aermet {

// The .SFC's first line: the position, the station identifiers and AERMET's release.
struct SfcHeader {
  std::string latitude;  // as written, "23.500N"
  std::string longitude;
  std::string upper_air_id;
  std::string surface_id;
  std::string version;  // "24142"
};

// One calendar quarter of the period, or the whole period (year and quarter 0).
struct QuarterCompleteness {
  int year = 0;
  int quarter = 0;
  std::int64_t hours = 0;    // hours of the quarter within the period
  std::int64_t calm = 0;     // reference wind speed 0
  std::int64_t missing = 0;  // missing by AERMOD's rule, or absent from the .SFC
  // Before substitution: the input's hours with an observed wind speed, wind direction and
  // temperature (calms included); unknown without the input.
  std::optional<std::int64_t> observed;
  std::int64_t substituted = 0;  // hours with any value substituted (substitutions.csv)
};

// 100 x (hours - missing) / hours in tenths of a per cent, rounded down, so that a quarter below
// a bound is never shown at the bound: "89.9".
std::string complete_percent(const QuarterCompleteness& quarter);
bool meets_quarter_bound(const QuarterCompleteness& quarter);

// The same for the observed hours: 100 x observed / hours, rounded down; "" when unknown. A
// quarter whose observed figure is unknown is not held to the bound by it.
std::string observed_complete_percent(const QuarterCompleteness& quarter);
bool meets_observed_bound(const QuarterCompleteness& quarter);

// A place where the .SFC's hours are out of sequence: AERMOD stops there.
enum class SequenceFault { kGap, kDuplicate, kBackward };

struct Completeness {
  std::optional<SfcHeader> header;
  std::int64_t sfc_hours = 0;
  std::int64_t pfl_hours = 0;  // distinct hours of the .PFL, each of one or more levels
  bool pfl_matches = true;     // the .PFL holds the .SFC's hours, in the same order
  std::int64_t gaps = 0;       // hours of the period absent from the .SFC
  std::int64_t duplicates = 0;
  std::int64_t backward = 0;
  std::optional<SequenceFault> first_fault;
  DateHour first_fault_at;     // the hour that broke the sequence
  DateHour first_fault_after;  // and the hour before it
  std::vector<QuarterCompleteness> quarters;
  QuarterCompleteness whole;
  std::int64_t convective_without_height = 0;  // hours (a convective hour without Zic)
  std::int64_t days_without_height = 0;
  std::vector<std::string> first_days;  // the first few, as "2015-06-02"
  std::int64_t unreadable_lines = 0;    // .SFC lines that are not an hour

  // A fault on which AERMOD stops, or hours it cannot read.
  bool sound() const;
};

inline constexpr std::size_t kListedDays = 5;

// Receives each .SFC hour the check counts, with its date (four-digit year, hour 1 to 24) and the
// words of its line, in the file's order.
using SfcHourSink =
    std::function<void(const DateHour& at, const std::vector<std::string_view>& words)>;

// The name of the quarters' table in the output folder.
inline constexpr const char* kCompletenessFile = "completeness.csv";

// Counts hours as they come, .SFC lines first (its header is its first line), then .PFL lines.
class CompletenessCheck {
 public:
  // `first_year`: the four-digit year of the first hour when it is known; otherwise years 00 to 49
  // are taken as 2000 to 2049 and 50 to 99 as 1950 to 1999. Later years follow on from the first.
  // `period`: the first and last hour of the data, when known; otherwise those of the .SFC. Hours
  // here are numbered 1 to 24 as the .SFC numbers them, hour 24 closing its day.
  // `sink`: a reader of the same hours, such as the substitution list.
  explicit CompletenessCheck(std::optional<int> first_year = std::nullopt,
                             std::optional<std::pair<DateHour, DateHour>> period = std::nullopt,
                             SfcHourSink sink = nullptr);

  void sfc_line(std::string_view line);
  void pfl_line(std::string_view line);
  Completeness finish();

 private:
  struct HourDigest {
    std::int64_t count = 0;
    std::uint64_t sum = 0;
    std::uint64_t square_sum = 0;
    void add(std::int64_t index);
    bool operator==(const HourDigest&) const = default;
  };
  std::optional<int> full_year(int two_digits, std::optional<int>& last_year) const;
  void count_hour(const DateHour& hour, const std::vector<std::string_view>& w);

  std::optional<int> first_year_;
  std::optional<std::pair<DateHour, DateHour>> period_;
  SfcHourSink sink_;
  Completeness result_;
  bool header_seen_ = false;
  std::optional<int> sfc_year_;  // the last .SFC year, four digits
  std::optional<int> pfl_year_;
  std::optional<std::int64_t> last_index_;
  std::optional<std::int64_t> first_index_;
  DateHour first_hour_;
  DateHour last_hour_;
  std::optional<std::int64_t> last_pfl_index_;
  HourDigest sfc_digest_;
  HourDigest pfl_digest_;
  std::string last_day_without_height_;
  // Present hours and their calm and missing counts, by quarter as run/calendar.h numbers them.
  std::map<std::int64_t, QuarterCompleteness> present_;
};

// Reads the two files and counts them. Returns nullopt when either cannot be read.
std::optional<Completeness> check_completeness(
    const std::string& sfc_path, const std::string& pfl_path,
    std::optional<int> first_year = std::nullopt,
    std::optional<std::pair<DateHour, DateHour>> period = std::nullopt, SfcHourSink sink = nullptr);

// Sets each quarter's hours with a substitution and, given the input's count, its observed
// hours; the whole period gets their sums.
void add_input_figures(Completeness& completeness, const SubstitutionCount& substitutions,
                       const ObservedHours* observed);

// The file completeness.csv: "year,quarter,hours,calm,missing,complete_percent,
// observed_complete_percent,substituted", a row per quarter, and "all,all,..." for the whole
// period; the observed figure is empty when unknown.
std::string completeness_csv(const Completeness& completeness);

}  // namespace korvadelin::aermet
