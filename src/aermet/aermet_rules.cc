/*
 * Judges single values and one .SFC hour at a time against fixed bounds, and gives the answer as a
 * code or an empty optional, leaving the wording to callers. No state is kept between calls, so
 * the functions can be used in whatever order suits. Inside the hour and version checks the order
 * does matter: the first test that holds decides the result, so moving a test changes the cause or
 * verdict given.
 */
#include "aermet/aermet_rules.h"

#include <charconv>
#include <system_error>

#include "records/scaled_integer.h"

namespace korvadelin::aermet {
namespace {

constexpr float kTenthsPerHectopascal = 10.0f;
constexpr std::int64_t kWholePercent = 100;
constexpr std::int64_t kTenthsOfPercent = 1000;

// AERMOD's bounds for a missing value (its checks of each hour).
constexpr double kHighestSpeed = 90.0;
constexpr double kHighestDirection = 900.0;
constexpr double kLowestDirection = -9.0;
constexpr double kHighestTemperature = 900.0;
constexpr double kHighestFrictionVelocity = 9.0;
constexpr double kMostCloudCover = 10.0;  // tenths

bool beyond_mixing_height(double height) {
  return height > kAermodHighestMixingHeight || height < 0.0;
}

}  // namespace

std::optional<std::int32_t> high_station_pressure(float hectopascals) {
  const std::optional<std::int32_t> tenths = scaled_integer(hectopascals, kTenthsPerHectopascal);
  if (!tenths || *tenths < kLowestStationPressure) return std::nullopt;
  return tenths;
}

bool meets_completeness(std::int64_t valid, std::int64_t expected) {
  // Cross-multiplying avoids a rounded quotient at the bound: of 2160 hours, 1944 pass (194400 >=
  // 194400) and 1943 do not.
  return valid * kWholePercent >= expected * kCompletenessPercent;
}

std::int64_t share_in_tenths(std::int64_t valid, std::int64_t expected) {
  // Integer division drops the remainder: 1943 of 2160 gives 1943000 / 2160 = 899, shown below the
  // bound it misses.
  return valid * kTenthsOfPercent / expected;
}

std::optional<MissingCause> aermod_missing_cause(const SfcHourValues& h) {
  // The edges differ: a speed of exactly 90 is missing, while a direction of 900 is not and one of
  // -9 is.
  if (h.speed >= kHighestSpeed || h.speed < 0.0 || h.direction > kHighestDirection ||
      h.direction <= kLowestDirection) {
    return MissingCause::kWind;
  }
  if (h.temperature > kHighestTemperature || h.temperature <= 0.0) {
    return MissingCause::kTemperature;
  }
  const bool convective = h.obukhov < 0.0;
  const bool layer_missing =
      h.obukhov < kAermodMissingObukhov || beyond_mixing_height(h.mechanical_height) ||
      h.friction_velocity < 0.0 || h.friction_velocity >= kHighestFrictionVelocity;
  const bool without_height = convective && beyond_mixing_height(h.convective_height);
  // A negative w* counts only in a convective hour whose Obukhov length is above the missing
  // bound.
  const bool convective_missing = without_height || (h.convective_velocity < 0.0 && convective &&
                                                     h.obukhov > kAermodMissingObukhov);
  if (!layer_missing && !convective_missing) return std::nullopt;
  // A Zic of 0 is no mixing height either: 11059 and 16216 write it, with w* missing, after a
  // morning sounding too short to extend.
  const bool no_height = convective && !(h.convective_height > 0.0 &&
                                         h.convective_height <= kAermodHighestMixingHeight);
  // Here the convective part alone is missing. A height of 0 gets this far only with w* negative;
  // otherwise the function has already returned nothing.
  if (!layer_missing && no_height) return MissingCause::kNoMorningSounding;
  if (h.cloud_cover < 0.0 || h.cloud_cover > kMostCloudCover) return MissingCause::kCloudCover;
  return MissingCause::kOther;
}

VersionVerdict version_verdict(const std::optional<std::string>& field) {
  if (!field) return VersionVerdict::kRefused;
  std::string digits;
  for (const char ch : field->substr(1)) {
    if (ch != ' ') digits += ch;
  }
  int version = 0;
  if (!digits.empty()) {
    // from_chars accepts no leading plus sign, so it is stepped over.
    const char* first = digits.data() + (digits.front() == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, digits.data() + digits.size(), version);
    // Not a number: AERMOD takes it as an interim release and warns.
    if (error != std::errc() || end != digits.data() + digits.size()) {
      return VersionVerdict::kOutdated;
    }
  }
  if (version > kNewestVersionAermodReads) return VersionVerdict::kRefused;
  // Blanks alone leave the version at 0, which ends here, as 11059 does; 12345 to 14133 fall to
  // the next test.
  if (version < kOldestVersionAermodReads) return VersionVerdict::kOlder;
  if (version < kOldestCurrentVersion) return VersionVerdict::kOutdated;
  return VersionVerdict::kAccepted;
}

}  // namespace korvadelin::aermet
