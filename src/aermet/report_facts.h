// The facts of the reviewer's page that no other output counts: the wind, temperature and boundary
// layer of the .SFC as AERMOD reads them, gathered hour by hour as the completeness check hands
// them on (monthly wind roses, means by hour of day and by month and hour), so that memory stays
// the same whatever the length of the period; and the size, SHA-256 and hour count of each file
// the page verifies.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qa/provenance.h"
#include "qa/series.h"
#include "run/calendar.h"

namespace korvadelin::aermet {

inline constexpr std::size_t kHoursOfDay = 24;
inline constexpr std::size_t kMonths = 12;
inline constexpr std::size_t kSeasons = 4;

// The mean of the values added, none when none was.
struct Mean {
  std::int64_t count = 0;
  double sum = 0.0;
  void add(double value);
  std::optional<double> value() const;
};

// One hour of the day (hour 1 to 24 of the .SFC) over the whole period.
struct HourOfDay {
  Mean convective_height;       // Zic of the convective hours that have one, metres
  Mean mechanical_height;       // Zim, metres
  Mean heat_flux;               // H, W/m2
  Mean friction_velocity;       // u*, m/s
  std::int64_t stable = 0;      // L above 0
  std::int64_t convective = 0;  // L below 0
  std::int64_t unknown = 0;     // L missing
};

struct ClimateFacts {
  std::array<qa::WindRose, kMonths> roses;  // by calendar month, from the .SFC's wind
  std::array<HourOfDay, kHoursOfDay> by_hour;
  std::array<std::array<Mean, kHoursOfDay>, kMonths> temperature;  // degrees Celsius
  std::array<std::array<Mean, kHoursOfDay>, kMonths> speed;        // m/s, calms as 0

  qa::WindRose whole_rose() const;
  // Season 1 winter to 4 autumn, as AERMET maps months to seasons for the hemisphere.
  qa::WindRose season_rose(int season, bool southern) const;
};

// Takes each .SFC hour that AERMOD reads, in order, with its date (hour 1 to 24) and the words of
// its line.
class ClimateTally {
 public:
  void hour(const DateHour& at, const std::vector<std::string_view>& words);
  const ClimateFacts& facts() const { return facts_; }

 private:
  ClimateFacts facts_;
};

// A file the page verifies: its name in the run folder, its size and SHA-256 (none when it cannot
// be read), and its hours where it holds hours.
struct FileFacts {
  std::string name;
  std::optional<std::int64_t> bytes;
  std::string sha256;
  std::optional<std::int64_t> hours;
};

// Reads `path` in pieces for its size and digest.
FileFacts file_facts(const std::string& path, std::string name,
                     std::optional<std::int64_t> hours = std::nullopt);
// A station input's facts from the one reading that converted and checked it.
FileFacts input_file_facts(std::string name, const qa::InputProvenance& read, std::int64_t hours);

// The great-circle distance in kilometres and the initial bearing in degrees (clockwise from north)
// from the first position to the second, in degrees north and east.
struct DistanceBearing {
  double kilometres = 0.0;
  double degrees = 0.0;
};
DistanceBearing distance_bearing(double latitude1, double longitude1, double latitude2,
                                 double longitude2);

}  // namespace korvadelin::aermet
