// The completeness of a METPREP output as AERMOD will count it: the .SFC's header, every hour of
// the period present once and in order, the .PFL's hours against the .SFC's, and per calendar
// quarter the hours, the calm hours and the missing hours by AERMOD's own rule, with the days that
// have no convective mixing height. Both files are read line by line, so memory stays the same
// whatever the length of the period.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/aermet_rules.h"
#include "aermet/observed_hours.h"
#include "aermet/sfc_header.h"
#include "aermet/substitutions.h"
#include "run/calendar.h"

namespace korvadelin::aermet {

// AERMOD takes at most this many levels of the .PFL in an hour (MXPLVL).
inline constexpr int kMostLevels = 50;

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

// Why AERMOD takes an hour as missing, the first that applies: the hour is absent from the .SFC;
// its wind or its temperature is missing; its boundary layer is missing where the sky cover, which
// the convective computation needs, is missing; a convective hour has no mixing height for want of
// a morning sounding; anything else.

// One calendar month of the period: its hours in the period and those missing to AERMOD.
struct MonthCompleteness {
  int year = 0;
  int month = 0;
  std::int64_t hours = 0;
  std::int64_t missing = 0;
};

// A place where the .SFC's hours are out of sequence: AERMOD stops there.
enum class SequenceFault { kGap, kDuplicate, kBackward };

// The first line of a file that AERMOD cannot read, or that is longer than any met file's line.
struct LineFault {
  std::size_t line = 0;  // from 1, the header included
  bool too_long = false;
};

// The first place where the .PFL does not hold the .SFC's hours in its order, each hour's levels
// ending with the top-level flag.
struct ProfileFault {
  enum Kind {
    kOtherHour,      // a level of another hour than the .SFC's next (AERMOD: ME E456)
    kEndsEarly,      // the file ends before the .SFC's hour (AERMOD processes one hour fewer)
    kBeyond,         // hours after the .SFC's last
    kTooManyLevels,  // more levels than AERMOD takes in an hour (ME E465)
  };
  Kind kind = kOtherHour;
  std::size_t line = 0;  // the .PFL's line, from 1; for kEndsEarly its last line
  DateHour at;           // the .PFL's hour there
  DateHour expected;     // the .SFC's hour
};

struct Completeness {
  std::optional<SfcHeader> header;
  std::int64_t sfc_hours = 0;
  VersionVerdict version = VersionVerdict::kAccepted;
  std::int64_t pfl_hours = 0;  // distinct hours of the .PFL, each of one or more levels
  bool pfl_matches = true;     // the .PFL holds the .SFC's hours, in the same order
  std::optional<ProfileFault> pfl_fault;
  std::int64_t gaps = 0;  // hours of the period absent from the .SFC
  std::int64_t duplicates = 0;
  std::int64_t backward = 0;
  std::optional<SequenceFault> first_fault;
  DateHour first_fault_at;     // the hour that broke the sequence
  DateHour first_fault_after;  // and the hour before it
  std::vector<QuarterCompleteness> quarters;
  QuarterCompleteness whole;
  std::int64_t convective_without_height = 0;  // hours (a convective hour without Zic)
  std::int64_t days_without_height = 0;
  std::vector<std::string> first_days;      // the first few, as "2015-06-02"
  std::int64_t unreadable_lines = 0;        // .SFC lines that are not an hour AERMOD can read
  std::optional<LineFault> sfc_unreadable;  // the first of them
  std::int64_t pfl_unreadable_lines = 0;
  std::optional<LineFault> pfl_unreadable;
  // The .SFC's last hour is not hour 24 of its day: METPREP writes whole days, so the run that
  // wrote it may have stopped early.
  bool ends_within_day = false;
  DateHour last_hour;
  // The whole period's missing hours by cause, indexed by MissingCause; they add up to
  // whole.missing.
  std::array<std::int64_t, kMissingCauses> missing_by_cause{};
  std::vector<MonthCompleteness> months;  // in order, from the period's first to its last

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
  // A line of the file longer than kLongestMetLine, where its reading stopped.
  void sfc_too_long(std::size_t line);
  void pfl_too_long(std::size_t line);
  // Whether an .SFC hour waits for its levels in the .PFL: a reader of both files in step hands
  // the .PFL's lines while this holds, so that only an hour or two are ever held.
  bool awaits_profile() const { return !awaited_.empty() && !pairing_over_; }
  // The .PFL has no more lines: an .SFC hour still waiting has no levels.
  void pfl_end();
  Completeness finish();

 private:
  // An hour as both files write it, two-digit year first.
  struct WrittenHour {
    int yy = 0, month = 0, day = 0, hour = 0;
    bool operator==(const WrittenHour&) const = default;
  };
  struct AwaitedHour {
    WrittenHour written;
    DateHour at;
  };
  std::optional<int> full_year(int two_digits, std::optional<int>& last_year) const;
  void count_hour(const DateHour& hour, const std::vector<std::string_view>& w);
  void count_profile_hour(const DateHour& at);
  void profile_fault(ProfileFault::Kind kind, const DateHour& at);
  static void note_unreadable(std::optional<LineFault>& first, std::int64_t& count,
                              std::size_t line, bool too_long);
  void add_months(std::int64_t first, std::int64_t last, Completeness& result) const;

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
  std::size_t sfc_line_number_ = 0;
  std::size_t pfl_line_number_ = 0;
  std::vector<AwaitedHour> awaited_;  // .SFC hours whose levels have not been read, oldest first
  int levels_ = 0;                    // levels of the .PFL's hour read so far
  // A line AERMOD stops at, or the first place the files part: the pairing ends there.
  bool pairing_over_ = false;
  std::string version_field_;  // the header's version as AERMOD takes it, for a yearly header
  std::string last_day_without_height_;
  // Present hours and their calm and missing counts, by quarter as run/calendar.h numbers them.
  std::map<std::int64_t, QuarterCompleteness> present_;
  // Present hours and their missing hours, by year x 12 + month - 1.
  std::map<int, MonthCompleteness> present_months_;
};

// Reads the two files in step, each line within kLongestMetLine, and counts them. Returns nullopt
// when either cannot be opened or read.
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
