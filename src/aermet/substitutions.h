// The hours and variables whose value reaching AERMOD was not observed, for substitutions.csv:
// korvadelin-aermet's own fills, logged as the surface hours are written, and AERMET's, read from
// its outputs: the .SFC's substitution flags for temperature and cloud cover, and hour 24 copied
// from hour 23 (message I70). Rows stream to disk in the hours' order; memory holds an hour or
// two of rows whatever the length of the period.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/options.h"
#include "aermet/output_files.h"
#include "run/calendar.h"

namespace korvadelin::aermet {

inline constexpr const char* kSubstitutionsFile = "substitutions.csv";
// korvadelin-aermet's fills, written beside the station files until the run lists them.
inline constexpr const char* kFillsScratchFile = "substitutions.csv.fills";
inline constexpr std::string_view kSubstitutionsHeader = "date,hour,variable,method,value\n";

// The variables as substitutions.csv names them.
namespace substituted {
inline constexpr std::string_view kWindSpeed = "wind_speed";
inline constexpr std::string_view kWindDirection = "wind_direction";
inline constexpr std::string_view kTemperature = "temperature";
inline constexpr std::string_view kPrecipitation = "precipitation";
inline constexpr std::string_view kRelativeHumidity = "relative_humidity";
inline constexpr std::string_view kStationPressure = "station_pressure";
inline constexpr std::string_view kCloudCover = "cloud_cover";
}  // namespace substituted

// AERMET's methods. Its interpolation is linear between the nearest observed hours (one or two
// on either side); at hour 24, and at hour 23 when hour 24 is missing too, 16216 repeats the hour
// before instead.
inline constexpr std::string_view kAermetInterpolation = "aermet-interpolation";
inline constexpr std::string_view kAermetPersistence = "aermet-persistence";
inline constexpr std::string_view kAermetHour23Copied = "aermet-hour-23-copied";
// The station pressure AERMET derives where none was observed: from the sea-level pressure and the
// station's elevation, or from the standard atmosphere at that elevation when the sea-level
// pressure is missing too. korvadelin-aermet logs such an hour with an empty value, and the list
// takes the value from the .SFC's pressure column.
inline constexpr std::string_view kAermetFromSeaLevelPressure = "aermet-from-sea-level-pressure";
inline constexpr std::string_view kAermetStandardAtmosphere = "aermet-standard-atmosphere";
// korvadelin-aermet's own: an isolated missing hour given the mean of the hours before and after.
inline constexpr std::string_view kOwnInterpolation = "interpolation";

// One row of substitutions.csv: "2015-03-03,10,temperature,aermet-interpolation,297.3".
std::string substitution_row(const DateHour& at, std::string_view variable, std::string_view method,
                             std::string_view value);

// The sink for korvadelin-aermet's own fills, called as each hour is written: a row per hour and
// variable, written to its file as it comes.
class FillLog {
 public:
  // Creates or empties `path`. Throws AermetError.
  explicit FillLog(std::string path) : file_(std::move(path)) {}

  // `at`: the date and hour 1 to 24 under which AERMET files the hour; `value` as written for
  // AERMET, in its units. Throws AermetError.
  void add(const DateHour& at, std::string_view variable, std::string_view method,
           std::string_view value);
  // Writes the rest. Throws AermetError.
  void close() { file_.close(); }
  const std::string& path() const { return file_.path(); }
  std::int64_t values() const { return values_; }

 private:
  FileWriter file_;
  std::int64_t values_ = 0;
};

// The substitution word of one .SFC data line, given as its words. 16216 and 24142 write it
// last, after the wind's source flag: "Sub_TT", "Sub_CC" or "Sub_CC-TT" (16216 also
// "NoPersC_SubT" and "SubC-NoPersT", where NOPERS kept one of the two missing), "NoSubs" or
// nothing. 11059 writes none.
struct SfcSubstitutionFlags {
  bool temperature = false;
  bool cloud_cover = false;
  bool operator==(const SfcSubstitutionFlags&) const = default;
};
SfcSubstitutionFlags sfc_substitution_flags(const std::vector<std::string_view>& words);

// The days of the year, in the order of a message file's text, on which METPREP copied hour 23
// into a missing hour 24 ("I70 ... SWAPPED HR 23 INTO HR 24"; 11059 and 16216).
std::vector<int> swapped_days(std::string_view messages);

// What the list holds.
struct SubstitutionCount {
  std::int64_t hours = 0;  // hours with any substitution
  std::int64_t aermet_values = 0;
  std::int64_t own_values = 0;                   // korvadelin-aermet's fills
  std::map<int, std::int64_t> hours_by_quarter;  // year x 4 + quarter - 1
  std::int64_t values() const { return aermet_values + own_values; }
  std::int64_t hours_in(int year, int quarter) const;
};

// Writes substitutions.csv while the .SFC is read (its hours handed to sfc_hour in order), the
// fills of the fill log's file merged in by hour.
class SubstitutionList {
 public:
  // `fills_path`: a FillLog's closed file, or "" for none. `swapped`: the run's swapped_days.
  // `out`: where the rows go, after the header; nullptr to count only. Throws AermetError.
  SubstitutionList(Release release, const std::string& fills_path, std::vector<int> swapped,
                   FileWriter* out);

  // One .SFC hour: `at` with its four-digit year, `words` the whole line's.
  void sfc_hour(const DateHour& at, const std::vector<std::string_view>& words);
  // The fills after the last .SFC hour, then the counts. Throws AermetError.
  SubstitutionCount finish();

 private:
  struct Row {
    DateHour at;
    std::string_view variable;
    std::string_view method;
    std::string value;
  };
  // An hour 23 of 16216 whose method waits for hour 24.
  struct Pending {
    DateHour at;
    std::vector<Row> rows;
  };
  void resolve_pending(const std::optional<DateHour>& next_at,
                       const std::vector<std::string_view>& next_words);
  void emit(const DateHour& at, std::string_view row, bool aermet);
  // Writes the fills through hour `through` (all with nullopt); `words`: the .SFC line of hour
  // `through`, for the values a fill takes from it.
  void flush_fills(std::optional<std::int64_t> through,
                   const std::vector<std::string_view>* words = nullptr);
  std::vector<Row> flag_rows(const DateHour& at, const std::vector<std::string_view>& words) const;

  Release release_;
  std::optional<LineReader> fills_;
  std::optional<std::string> next_fill_;  // the fill line read but not yet written
  std::vector<int> swapped_;
  std::size_t next_swap_ = 0;
  FileWriter* out_;
  std::optional<Pending> pending_;
  std::optional<std::int64_t> last_hour_;  // of the last row, for the count of hours
  SubstitutionCount count_;
};

}  // namespace korvadelin::aermet
