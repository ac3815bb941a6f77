// What AERMET and AERMOD do with the values of our files, each rule once, as facts without words:
// the direction AERMET reads as a calm, the station pressure it takes from a high station, the
// bound a quarter's completeness is held to and how its share is rounded, the hours AERMOD counts
// as calm or missing, and the oldest .SFC it reads. Part of korvadelin_aermet_rules, below
// korvadelin_qa and korvadelin_aermet alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace korvadelin::aermet {

// AERMET 11059 and 16216 read a written wind direction of 0 as a calm, whatever the speed.
inline constexpr std::int32_t kDirectionReadAsCalm = 0;

// A station pressure (tenths of a hectopascal) from this up to the converter's lower bound is taken
// as read at a high station (about 750 hPa at 2,500 m) rather than as a missing-value code.
inline constexpr std::int32_t kLowestStationPressure = 4000;

// The station pressure in tenths of a hectopascal, scaled as the converter scales it, when
// `hectopascals` lies at or above kLowestStationPressure; nothing otherwise.
std::optional<std::int32_t> high_station_pressure(float hectopascals);

// A calendar quarter passes when at least this share of its hours is complete.
inline constexpr std::int64_t kCompletenessPercent = 90;

// Whether `valid` of `expected` hours reaches kCompletenessPercent.
bool meets_completeness(std::int64_t valid, std::int64_t expected);

// The share of `valid` in `expected` (> 0) in tenths of a per cent, rounded down, so that a share
// below the bound is never shown at the bound: 899 for 89.99 %.
std::int64_t share_in_tenths(std::int64_t valid, std::int64_t expected);

// AERMOD 21112 refuses a .SFC whose AERMET version is below this (ME E395): 11059's.
inline constexpr int kOldestVersionAermodReads = 12345;
// ... or above this; it reads those before kOldestCurrentVersion as outdated (ME W396).
inline constexpr int kNewestVersionAermodReads = 90000;
inline constexpr int kOldestCurrentVersion = 14134;

// What AERMOD 21112 makes of the AERMET version in the .SFC's header.
enum class VersionVerdict {
  kAccepted,
  kOutdated,  // an older release that it reads with a warning (ME W396)
  kOlder,     // a release older than any it reads (ME E395): AERMOD before 21112 reads it
  kRefused,   // no version, or one beyond any release (ME E395)
};

// AERMOD's verdict on the six characters of the version field of the .SFC's header, read as it
// reads them, (1X,I5): blanks in the five characters are passed over; nothing, no version.
VersionVerdict version_verdict(const std::optional<std::string>& field);

// AERMOD's bounds for the Monin-Obukhov length and the mixing heights of a .SFC hour.
inline constexpr double kAermodMissingObukhov = -99990.0;
inline constexpr double kAermodHighestMixingHeight = 90000.0;

// The values of a .SFC hour that AERMOD checks, as read from its line (a word that is not a number
// read as far below every bound).
struct SfcHourValues {
  double speed = 0.0;
  double direction = 0.0;
  double temperature = 0.0;
  double obukhov = 0.0;
  double convective_height = 0.0;
  double mechanical_height = 0.0;
  double friction_velocity = 0.0;
  double convective_velocity = 0.0;
  double cloud_cover = 0.0;  // tenths
};

// Why AERMOD takes an hour as missing: absent from the .SFC, a wind or a temperature missing, a
// boundary-layer value missing for want of a cloud cover, a convective hour without a mixing height
// (no morning sounding), or another boundary-layer value missing.
enum class MissingCause { kAbsent, kWind, kTemperature, kCloudCover, kNoMorningSounding, kOther };
inline constexpr std::size_t kMissingCauses = 6;

// AERMOD counts an hour with a reference wind speed of 0 as calm.
inline bool calm_for_aermod(double speed) { return speed == 0.0; }

// Why AERMOD takes the hour, present in the .SFC and not calm, as missing; nothing when it does
// not. The first cause that holds, in the order wind, temperature, no morning sounding (a
// convective hour whose only gap is its mixing height), cloud cover, other.
std::optional<MissingCause> aermod_missing_cause(const SfcHourValues& hour);

// Whether AERMOD takes the hour as missing, given that it is not calm.
inline bool missing_for_aermod(const SfcHourValues& hour) {
  return aermod_missing_cause(hour).has_value();
}

}  // namespace korvadelin::aermet
