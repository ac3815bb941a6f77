/*
 * Judges one surface hour at a time and records findings in statistics the caller owns, so the
 * check itself keeps nothing but the elevation. The temperatures are tested singly, then the dew
 * point against the dry bulb, then the station pressure against the sea-level pressure and, with a
 * known elevation, against a computed one. One hour can add to several counts.
 */
#include "qa/plausibility.h"

#include <cmath>

#include "qa/thresholds.h"

namespace korvadelin::qa {
namespace {

// Items of the two lines, numbered from 1 as the converter's layouts write them.
constexpr std::size_t kSeaLevelPressure = line1_item::kSeaLevelPressure;
constexpr std::size_t kStationPressure = line1_item::kStationPressure;
constexpr std::size_t kDryBulb = line2_item::kTemperature;
constexpr std::size_t kWetBulb = line2_item::kWetBulb;
constexpr std::size_t kDewPoint = line2_item::kDewPoint;

// The limits themselves pass. Values are in tenths, so 1013.2 °C arrives as 10132.
bool outside_extremes(std::int32_t tenths) {
  return tenths < kPlausibleLimits.lowest_temperature ||
         tenths > kPlausibleLimits.highest_temperature;
}

void note(PlausibilityStats& stats, Implausible kind, std::int64_t record, const DateHour& when,
          std::int32_t value, std::int32_t other = 0) {
  const auto k = static_cast<std::size_t>(kind);
  ++stats.counts[k];
  // The count above goes on past this cap, so it can exceed the length of the list.
  if (stats.listed[k].size() < kListedEvents)
    stats.listed[k].push_back({record, when, value, other});
}

}  // namespace

// The result is a ratio times the input, so it keeps the input's unit: 10132 at 0 m stays 10132,
// and at 1000 m becomes about 8987.
double station_pressure_at(double sea_level_tenths, double elevation) {
  // The standard atmosphere's troposphere: 288.15 K at the sea, 6.5 K/km lapse rate.
  return sea_level_tenths * std::pow(1.0 - 0.0065 * elevation / 288.15, 5.25588);
}

void PlausibilityCheck::add(PlausibilityStats& stats, std::int64_t record, const DateHour& when,
                            const SurfaceLine1& line1, const SurfaceLine2& line2) const {
  // Only values the converter writes as valid are judged; a code stands for no value.
  const auto kept = [](const auto& line, std::size_t item) {
    return line.how[item - 1] == Screening::kKept;
  };
  const std::int32_t dry = line2.items[kDryBulb - 1];
  const std::int32_t dew = line2.items[kDewPoint - 1];
  const auto temperature = [&](Implausible kind, std::size_t item) {
    const std::int32_t value = line2.items[item - 1];
    if (kept(line2, item) && outside_extremes(value)) {
      note(stats, kind, record, when, value);
    }
  };
  temperature(Implausible::kTemperature, kDryBulb);
  temperature(Implausible::kWetBulb, kWetBulb);
  temperature(Implausible::kDewPoint, kDewPoint);
  if (kept(line2, kDryBulb) && kept(line2, kDewPoint) &&
      dew > dry + kPlausibleLimits.dew_point_tolerance) {
    note(stats, Implausible::kDewAboveTemperature, record, when, dew, dry);
  }

  const std::int32_t sea = line1.items[kSeaLevelPressure - 1];
  const std::int32_t station = line1.items[kStationPressure - 1];
  // Both pressure tests need both values, so one code in either ends the hour here, after the
  // temperatures are done.
  if (!kept(line1, kSeaLevelPressure) || !kept(line1, kStationPressure)) return;
  // An unknown elevation counts as above the sea. Below it, station pressure may rightly exceed
  // sea-level pressure.
  const bool above_sea = !elevation_ || *elevation_ >= 0.0f;
  if (above_sea && station > sea + kPlausibleLimits.station_above_sea) {
    note(stats, Implausible::kStationAboveSeaLevel, record, when, station, sea);
  }
  if (elevation_) {
    const double expected = station_pressure_at(sea, *elevation_);
    // The unrounded expectation is compared; rounding serves only the listed value.
    if (std::fabs(station - expected) > kPlausibleLimits.elevation_tolerance) {
      note(stats, Implausible::kPressureForElevation, record, when, station,
           static_cast<std::int32_t>(std::lround(expected)));
    }
  }
}

}  // namespace korvadelin::qa
