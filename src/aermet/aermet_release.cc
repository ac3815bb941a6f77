#include "aermet/aermet_release.h"

#include <utility>

namespace korvadelin::aermet {
namespace {

// 11059 and 16216 decide the FSL variant from the first level of the first sounding: a pressure
// of 700 to 1100 is whole hectopascals, 7000 to 11000 tenths; 32767 and 99999 are missing; any
// other value stops stage 1 (E33).
constexpr std::int32_t kWholeLowest = 700;
constexpr std::int32_t kWholeHighest = 1100;
constexpr std::int32_t kTenthsLowest = 7000;
constexpr std::int32_t kTenthsHighest = 11000;
constexpr std::int32_t kOldMissing = 32767;
constexpr std::int32_t kNewMissing = 99999;

// Each release and the name it goes by on the command line and in the reports.
constexpr std::pair<AermetRelease, std::string_view> kReleaseNames[] = {
    {AermetRelease::k11059, "11059"},
    {AermetRelease::k16216, "16216"},
    {AermetRelease::k24142, "24142"},
};

}  // namespace

std::optional<AermetRelease> parse_release(std::string_view text) {
  for (const auto& [release, name] : kReleaseNames) {
    if (text == name) return release;
  }
  return std::nullopt;
}

std::string_view release_name(AermetRelease release) {
  for (const auto& [known, name] : kReleaseNames) {
    if (known == release) return name;
  }
  return "";
}

bool reads_converter_files(AermetRelease release) { return release != AermetRelease::k24142; }

YearRange years_carried(AermetRelease release) {
  switch (release) {
    case AermetRelease::k24142:
      return {1000, 9999};
    case AermetRelease::k16216:
      return {2000, 2048};
    case AermetRelease::k11059:
      return {2000, 2049};
  }
  return {};
}

std::optional<std::string> first_sounding_refusal(AermetRelease release,
                                                  std::optional<std::int32_t> pressure) {
  // 24142 takes the variant from the missing-value code of the identification lines, which the
  // files written for it carry, so the first level's pressure decides nothing there.
  if (release == AermetRelease::k24142 || !pressure) return std::nullopt;
  const std::int32_t p = *pressure;
  if (p == kOldMissing || p == kNewMissing) {
    return "E33 Could not determine FSL version (missing pressure) " + std::to_string(p);
  }
  if (p >= kTenthsLowest && p <= kTenthsHighest) return std::nullopt;
  if (p >= kWholeLowest && p <= kWholeHighest) {
    // Read on, but as whole hectopascals: every pressure of the file ten times too large.
    return "pressure " + std::to_string(p) + " read as whole hectopascals";
  }
  return "E33 Could not determine FSL version (suspect pressure) " + std::to_string(p);
}

}  // namespace korvadelin::aermet
