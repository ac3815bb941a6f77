// The AERMET releases that both companions prepare and judge for, and the rules in which they
// differ, as their sources have them: how stage 1 recognises an FSL upper-air file by the first
// sounding's surface level, which files each release reads, and which years those files carry.
// Part of korvadelin_aermet_rules, below korvadelin_qa and korvadelin_aermet alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvadelin::aermet {

enum class AermetRelease { k11059, k16216, k24142 };

inline constexpr AermetRelease kDefaultRelease = AermetRelease::k24142;

std::optional<AermetRelease> parse_release(std::string_view text);
std::string_view release_name(AermetRelease release);

// Whether the release reads the converter's own two files (11059 and 16216), rather than the
// files korvadelin-aermet writes for it (24142).
bool reads_converter_files(AermetRelease release);

// The years the files a release reads can carry: the converter's two-digit years as 11059 and
// 16216 take them, the four-digit years of 24142's EXTRACT file.
struct YearRange {
  int first = 0;
  int last = 0;
};
YearRange years_carried(AermetRelease release);

// The first sounding's surface level as stage 1 of the release sees it: `pressure` in tenths of a
// hectopascal as written (none when no sounding is written). Returns the message with which the
// release stops, in its own words (AERMET's message, quoted as a fact of the run), or nothing
// when it reads the file on.
std::optional<std::string> first_sounding_refusal(AermetRelease release,
                                                  std::optional<std::int32_t> pressure);

}  // namespace korvadelin::aermet
