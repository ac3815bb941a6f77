// Physical plausibility of what the converter writes for each surface hour: values that the
// converter's ranges let through as valid but that no station can observe (a dry-bulb temperature
// of 1013.2 °C from shifted columns), a dew point above the temperature, station and sea-level
// pressures that contradict each other or the station elevation. Limits are in kPlausibleLimits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "run/calendar.h"
#include "surface/surface_hour.h"

namespace korvadelin::qa {

enum class Implausible : std::size_t {
  kTemperature,  // dry bulb outside the observed extremes
  kWetBulb,      // wet bulb likewise
  kDewPoint,     // dew point likewise
  kDewAboveTemperature,
  kStationAboveSeaLevel,  // station pressure above sea-level pressure at a station above the sea
  kPressureForElevation,  // station pressure not what the sea-level pressure gives at the elevation
};
inline constexpr std::size_t kImplausibleCount = 6;

// An hour the check lists: the value judged and, for a comparison, the value it is judged against,
// both in tenths as written (a temperature, the dry bulb for a dew point; the station pressure,
// the sea-level or the expected pressure).
struct ImplausibleHour {
  std::int64_t record = 0;  // record number, from 1
  DateHour when;
  std::int32_t value = 0;
  std::int32_t other = 0;
};

struct PlausibilityStats {
  std::array<std::int64_t, kImplausibleCount> counts{};
  std::array<std::vector<ImplausibleHour>, kImplausibleCount> listed;

  std::int64_t count(Implausible kind) const { return counts[static_cast<std::size_t>(kind)]; }
  const std::vector<ImplausibleHour>& hours(Implausible kind) const {
    return listed[static_cast<std::size_t>(kind)];
  }
};

class PlausibilityCheck {
 public:
  // `elevation`: the station elevation in metres when it is known.
  explicit PlausibilityCheck(std::optional<float> elevation = std::nullopt)
      : elevation_(elevation) {}

  // One hour as the converter writes it, counted into `stats`.
  void add(PlausibilityStats& stats, std::int64_t record, const DateHour& when,
           const SurfaceLine1& line1, const SurfaceLine2& line2) const;

 private:
  std::optional<float> elevation_;
};

// The station pressure that a sea-level pressure gives at `elevation` metres in the standard
// atmosphere, in tenths of a hectopascal.
double station_pressure_at(double sea_level_tenths, double elevation);

}  // namespace korvadelin::qa
