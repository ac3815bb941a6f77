/*
 * Gathers the facts that the page draws and lists. ClimateTally takes one .SFC hour at a time and
 * adds it to fixed-size sums by month and by hour of day, from which ClimateFacts later builds the
 * roses of the period and the seasons. Each value is tested against its own bounds, so one missing
 * value does not discard the rest of its hour. Separate functions give a file's size and digest,
 * and the distance and bearing between two positions.
 */
#include "aermet/report_facts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "aermet/sfc_columns.h"
#include "aermet/site_characteristics.h"
#include "qa/sha256.h"
#include "run/platform.h"

namespace korvadelin::aermet {
namespace {

using namespace sfc_column;

// AERMOD's bounds for a value it reads (as the completeness check applies them).
constexpr double kHighestSpeed = 90.0;
constexpr double kHighestDirection = 900.0;
constexpr double kLowestDirection = -9.0;
constexpr double kHighestTemperature = 900.0;
constexpr double kMissingObukhov = -99990.0;
constexpr double kHighestMixingHeight = 90000.0;
constexpr double kHighestFrictionVelocity = 9.0;
constexpr double kMissingHeatFlux = -900.0;  // AERMET writes -999.0
constexpr double kZeroCelsius = 273.15;
constexpr double kEarthRadiusKm = 6371.0;
constexpr std::size_t kReadPiece = 1 << 16;

// The whole word must be a number: an empty word, or one such as 12.5x, gives none.
std::optional<double> number_of(std::string_view word) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

void Mean::add(double value) {
  ++count;
  sum += value;
}

// None rather than 0 for an empty mean, so that charts can tell a gap from a real zero.
std::optional<double> Mean::value() const {
  if (count == 0) return std::nullopt;
  return sum / static_cast<double>(count);
}

qa::WindRose ClimateFacts::whole_rose() const {
  qa::WindRose whole;
  for (const qa::WindRose& rose : roses) {
    whole.calms += rose.calms;
    for (std::size_t s = 0; s < qa::kRoseSectors; ++s) {
      for (std::size_t c = 0; c < qa::kSpeedClasses; ++c) whole.counts[s][c] += rose.counts[s][c];
    }
  }
  return whole;
}

// Adds up the monthly roses whose month falls in the season. Array index 0 is month 1, hence the
// shift before the lookup.
qa::WindRose ClimateFacts::season_rose(int season, bool southern) const {
  qa::WindRose sum;
  for (std::size_t m = 0; m < kMonths; ++m) {
    if (season_of_month(static_cast<int>(m) + 1, southern) != season) continue;
    sum.calms += roses[m].calms;
    for (std::size_t s = 0; s < qa::kRoseSectors; ++s) {
      for (std::size_t c = 0; c < qa::kSpeedClasses; ++c) sum.counts[s][c] += roses[m].counts[s][c];
    }
  }
  return sum;
}

// Adds one hour to the tallies. A date out of range or a line too short is dropped whole; past
// that check, kCloudCover must not lie below any column read here, or the lookups could run off
// the line.
void ClimateTally::hour(const DateHour& at, const std::vector<std::string_view>& w) {
  if (at.month < 1 || at.month > static_cast<int>(kMonths) || at.hour < 1 ||
      at.hour > static_cast<int>(kHoursOfDay) || w.size() <= kCloudCover) {
    return;
  }
  const auto month = static_cast<std::size_t>(at.month - 1);
  const auto hour = static_cast<std::size_t>(at.hour - 1);
  // An unreadable word becomes -1e30, which lies below every lower bound used here and so counts
  // as missing.
  const auto value = [&w](std::size_t column) { return number_of(w[column]).value_or(-1e30); };
  const double speed = value(kSpeed);
  const double direction = value(kDirection);
  const bool speed_valid = speed >= 0.0 && speed < kHighestSpeed;
  if (speed_valid) facts_.speed[month][hour].add(speed);
  // A calm enters the mean speed as 0 and the rose as a calm, whatever its direction. A valid
  // speed with a direction out of bounds counts in the mean but not in the rose.
  if (speed_valid && speed == 0.0) {
    ++facts_.roses[month].calms;
  } else if (speed_valid && direction > kLowestDirection && direction <= kHighestDirection) {
    // The rose takes the speed in tenths, so 3.6 becomes 36; rounding keeps a product just under a
    // whole number from being cut to the one below.
    facts_.roses[month].add(direction, static_cast<std::int32_t>(std::lround(speed * 10.0)));
  }
  const double temperature = value(kTemperature);
  if (temperature > 0.0 && temperature <= kHighestTemperature) {
    // 288.15 K is added as 15 degrees Celsius.
    facts_.temperature[month][hour].add(temperature - kZeroCelsius);
  }
  HourOfDay& h = facts_.by_hour[hour];
  const double obukhov = value(kObukhovLength);
  // A missing length such as -99999.0 is negative, so it must be sorted out before the sign is
  // read, or it would count as convective. A length of exactly 0 counts as stable.
  const bool obukhov_valid = obukhov >= kMissingObukhov && obukhov > -1e29;
  if (!obukhov_valid) {
    ++h.unknown;
  } else if (obukhov < 0.0) {
    ++h.convective;
  } else {
    ++h.stable;
  }
  const double convective_height = value(kConvectiveHeight);
  // Only hours counted as convective add a convective height; the mechanical height below is taken
  // whatever the stability.
  if (obukhov_valid && obukhov < 0.0 && convective_height > 0.0 &&
      convective_height <= kHighestMixingHeight) {
    h.convective_height.add(convective_height);
  }
  const double mechanical_height = value(kMechanicalHeight);
  if (mechanical_height >= 0.0 && mechanical_height <= kHighestMixingHeight) {
    h.mechanical_height.add(mechanical_height);
  }
  const double heat_flux = value(kHeatFlux);
  // Negative fluxes are real values, so only those at or below -900 are left out: -40 is added,
  // -999 is not.
  if (heat_flux > kMissingHeatFlux) h.heat_flux.add(heat_flux);
  const double friction = value(kFrictionVelocity);
  if (friction >= 0.0 && friction < kHighestFrictionVelocity) h.friction_velocity.add(friction);
}

// Size and digest are filled in only after a complete reading; if the file cannot be opened or a
// read fails, the result holds just the name and the hours given.
FileFacts file_facts(const std::string& path, std::string name, std::optional<std::int64_t> hours) {
  FileFacts facts{std::move(name), std::nullopt, "", hours};
  // Opened through the platform layer, which takes the UTF-8 name on every system (a folder of
  // Chinese name on Windows too).
  const int fd = platform::open_file(path, O_RDONLY);
  if (fd < 0) return facts;
  qa::Sha256 digest;
  std::string piece(kReadPiece, '\0');
  std::int64_t bytes = 0;
  std::int64_t got = 0;
  while ((got = platform::read_some(fd, piece.data(), piece.size())) > 0) {
    digest.update(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    bytes += got;
  }
  // Closed before the outcome is examined, so a failed reading releases the descriptor too.
  platform::close_file(fd);
  if (got < 0) return facts;
  facts.bytes = bytes;
  facts.sha256 = digest.hex_digest();
  return facts;
}

FileFacts input_file_facts(std::string name, const qa::InputProvenance& read, std::int64_t hours) {
  return {std::move(name), read.bytes, read.sha256, hours};
}

// The haversine formula on a sphere: one degree of latitude due north gives about 111.2 km and a
// bearing of 0.
DistanceBearing distance_bearing(double latitude1, double longitude1, double latitude2,
                                 double longitude2) {
  const double p1 = radians(latitude1);
  const double p2 = radians(latitude2);
  const double dl = radians(longitude2 - longitude1);
  const double a = std::pow(std::sin((p2 - p1) / 2.0), 2.0) +
                   std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2.0), 2.0);
  // Rounding can push the root slightly over 1 for nearly opposite points, where asin would give
  // NaN.
  const double kilometres = 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
  const double y = std::sin(dl) * std::cos(p2);
  const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
  double degrees = std::atan2(y, x) * 180.0 / std::numbers::pi;
  // atan2 gives -180 to 180, so due west comes out as -90 and is turned into 270.
  if (degrees < 0.0) degrees += 360.0;
  return {kilometres, degrees};
}

}  // namespace korvadelin::aermet
