// Every word of the reviewer's page, report.html: a code per phrase with its English and
// Traditional Chinese templates in the catalogue's syntax ("{name}", "{name#one|many}",
// "{name:zero|one|...}"), filled from the page's facts at output time.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "qa/reason.h"

namespace korvadelin::aermet {

enum class ReportWord : std::size_t {
  kTitle,
  kGenerated,
  kStationSection,
  kSurfaceStation,
  kUpperAirStation,
  kDistanceBearing,
  kUtcOffset,
  kAnemometer,
  kPosition,
  kDistanceValue,
  kHoursAhead,
  kPeriodDates,
  kPeriodQuarters,
  kOptions,
  kAnemometerGiven,
  kAnemometerAssumed,
  kPeriod,
  kReleaseNamed,
  kRoute,
  kSoundingWindow,
  kNoSoundingWindow,
  kSiteSource,
  kAsosYes,
  kAsosNo,
  kProgram,
  kUnknownWithoutRun,
  kSiteSection,
  kSitePeriod,
  kSiteSector,
  kAlbedo,
  kBowen,
  kRoughness,
  kScreeningSection,
  kScreeningVerdict,
  kScreeningNone,
  kReplaced,
  kCompletenessSection,
  kQuarter,
  kQuarterOf,
  kWholePeriod,
  kHours,
  kCalm,
  kMissing,
  kComplete,
  kObserved,
  kSubstituted,
  kQuarterBound,
  kMonthHeatmap,
  kMonthLegend,
  kMissingCausesTitle,
  kCause,
  kCauseAbsent,
  kCauseWind,
  kCauseTemperature,
  kCauseCloudCover,
  kCauseNoMorningSounding,
  kCauseOther,
  kCausesTotal,
  kDaysWithoutHeight,
  kWindSection,
  kWindWhole,
  kSeasonWinter,
  kSeasonSpring,
  kSeasonSummer,
  kSeasonAutumn,
  kWindNote,
  kSpeedClass,
  kShare,
  kLayerSection,
  kMixingHeightHour,
  kConvectiveHeight,
  kMechanicalHeight,
  kStabilityHour,
  kStable,
  kConvective,
  kUnknownStability,
  kHeatFluxHour,
  kFrictionHour,
  kTemperatureMonthHour,
  kSpeedMonthHour,
  kHourOfDay,
  kVerificationSection,
  kAermetMessages,
  kAermetMessagesUnknown,
  kSequenceSound,
  kSequenceFault,
  kPflMatches,
  kPflDiffers,
  kFileName,
  kFileRole,
  kFileBytes,
  kFileHours,
  kRoleSurfaceInput,
  kRoleUpperAirInput,
  kRoleAermetData,
  kRoleControl,
  kRoleOutput,
  kCount
};

// English, then Traditional Chinese.
struct ReportWords {
  std::string english;
  std::string chinese;
};

// The phrase `word` filled from `facts`.
ReportWords report_words(ReportWord word, std::initializer_list<qa::ReasonFact> facts = {});
std::string report_word(ReportWord word, qa::Language language,
                        std::initializer_list<qa::ReasonFact> facts = {});

}  // namespace korvadelin::aermet
