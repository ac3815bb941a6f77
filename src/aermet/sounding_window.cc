#include "aermet/sounding_window.h"

#include <cmath>
#include <numbers>

#include "run/calendar.h"

namespace korvadelin::aermet {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// The sun's centre 0.833 degrees below the horizon: refraction and the sun's radius.
constexpr double kSunriseZenith = 90.833 * kDegrees;
constexpr double kMinutesPerDegree = 4.0;
constexpr double kNoonMinutes = 720.0;
constexpr double kMinutesPerHour = 60.0;
// A sounding hour an hour either side of where sunrise puts it still falls inside: AERMET
// compares whole hours, and its sunrise may differ a little from this one.
constexpr int kMargin = 1;

// The hour `hour` (0 to 24) moved by whole days to lie within 12 hours of `around`.
double nearest(double hour, double around) {
  while (hour - around > kHoursPerDay / 2) hour -= kHoursPerDay;
  while (around - hour > kHoursPerDay / 2) hour += kHoursPerDay;
  return hour;
}

struct Spread {
  double lowest = 0.0;
  double highest = 0.0;
  bool seen = false;
};

}  // namespace

// The solar declination and the equation of time from the fractional year, in the Fourier forms
// of the astronomical almanac's low-precision formulae: a minute or two of error, well within
// the margin the window keeps.
std::optional<double> sunrise_hour(const DateHour& date, double latitude, double longitude,
                                   int utc_offset) {
  const DateHour when{date.year, date.month, date.day, 0};
  if (!is_valid(when)) return std::nullopt;
  const double days_in_year = is_leap_year(date.year) ? 366.0 : 365.0;
  const double g = 2.0 * std::numbers::pi / days_in_year * (day_of_year(when) - 1);
  const double equation_of_time =
      229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  const double declination = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) -
                             0.006758 * std::cos(2 * g) + 0.000907 * std::sin(2 * g) -
                             0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  const double phi = latitude * kDegrees;
  const double cos_hour_angle = std::cos(kSunriseZenith) / (std::cos(phi) * std::cos(declination)) -
                                std::tan(phi) * std::tan(declination);
  if (!(cos_hour_angle >= -1.0 && cos_hour_angle <= 1.0)) return std::nullopt;
  const double hour_angle = std::acos(cos_hour_angle) / kDegrees;
  const double utc_minutes =
      kNoonMinutes - kMinutesPerDegree * (longitude + hour_angle) - equation_of_time;
  const double local = utc_minutes / kMinutesPerHour + utc_offset;
  return std::fmod(local + 2 * kHoursPerDay, static_cast<double>(kHoursPerDay));
}

std::optional<SoundingWindow> choose_sounding_window(
    const std::array<std::int64_t, 24>& soundings_by_hour, const DateHour& first,
    const DateHour& last, double latitude, double longitude, int utc_offset) {
  if (!is_valid(first) || !is_valid(last)) return std::nullopt;
  // How far each sounding hour lies from sunrise, at its least and most over the period.
  std::array<Spread, kHoursPerDay> spread{};
  for (std::int64_t day = day_number(first); day <= day_number(last); ++day) {
    const std::optional<double> sunrise =
        sunrise_hour(date_of_day(day), latitude, longitude, utc_offset);
    if (!sunrise) continue;
    for (int utc = 0; utc < kHoursPerDay; ++utc) {
      if (soundings_by_hour[static_cast<std::size_t>(utc)] == 0) continue;
      const int local = ((utc + utc_offset) % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
      const double from_sunrise = nearest(local, *sunrise) - *sunrise;
      Spread& s = spread[static_cast<std::size_t>(utc)];
      s.lowest = s.seen ? std::min(s.lowest, from_sunrise) : from_sunrise;
      s.highest = s.seen ? std::max(s.highest, from_sunrise) : from_sunrise;
      s.seen = true;
    }
  }
  // The morning sounding: the hour that stays nearest sunrise over the whole period.
  std::optional<SoundingWindow> chosen;
  double chosen_distance = 0.0;
  for (int utc = 0; utc < kHoursPerDay; ++utc) {
    const Spread& s = spread[static_cast<std::size_t>(utc)];
    if (!s.seen) continue;
    const double distance = std::max(std::fabs(s.lowest), std::fabs(s.highest));
    if (chosen && distance >= chosen_distance) continue;
    SoundingWindow window;
    window.utc_hour = utc;
    window.local_hour = ((utc + utc_offset) % kHoursPerDay + kHoursPerDay) % kHoursPerDay;
    // AERMET compares the sounding hour with the whole hour of sunrise; 24142 also wants the
    // window to hold sunrise itself.
    window.begin = std::min(static_cast<int>(std::floor(s.lowest)) - kMargin, 0);
    window.end = std::max(static_cast<int>(std::ceil(s.highest)) + kMargin, 0);
    window.fits = window.begin >= kWindowLowest && window.end <= kWindowHighest;
    window.begin = std::max(window.begin, kWindowLowest);
    window.end = std::min(window.end, kWindowHighest);
    chosen = window;
    chosen_distance = distance;
  }
  return chosen;
}

}  // namespace korvadelin::aermet
