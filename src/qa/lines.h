// The catalogue of lines: every line korvadelin-aermet and korvadelin-qa print or write for people
// (console lines and refusals, completeness lines, the summary, the report's labels and chart
// words), once, with its words in English and in Traditional Chinese. The words are templates over
// named facts, filled by the same engine as the reasons' words (see catalogue.h); a Bilingual fact
// gives the text of the language being filled. The reasons stay in catalogue.h.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qa/catalogue.h"
#include "qa/reason.h"

namespace korvadelin::qa {

enum class LineCode : std::size_t {
  // korvadelin-aermet's preparation.
  kPeriodWords,
  kPeriodSurfaceDays,
  kPeriodChosen,
  kUpperAirWritten,
  kUpperAirLeftOut,
  kUpperAirEnded,
  kUpperAirShort,
  kSurfaceWritten,
  kSurfaceHour24Missing,
  kSurfaceNoFill,
  kSurfaceFilled,
  kSurfaceCalmsNorthPressures,
  kAnemometerAssumed,
  kAnemometerGiven,
  kAnemometerHigh,
  kWindowNone,
  kWindowChosen,
  kWindowBeyond,
  // korvadelin-aermet's run and its outcome.
  kCannotRead,
  kSeasonsAsMonths,
  kYearsRefused,
  kNoSoundingInPeriod,
  kNoHourInPeriod,
  kSubstituted,
  kWritten,
  kCalmHours,
  kExtractedAndRead,
  kMessageCounts,
  kReminderAnemometer,
  kReminderIgnoredChecks,
  kUnclean,
  kRunUnsound,
  kRunIncomplete,
  kRunComplete,
  kFilledOwn,
  // korvadelin-aermet's run folder, inputs and control files.
  kPreparing,
  kEarlierRunFiles,
  kRemovedEarlier,
  kInputIsOutput,
  kInputChecks,
  kInputsFailRefused,
  kInputChecksIgnored,
  kLeftAside,
  kControlFiles,
  kToRunAermet,
  kOrGiveRun,
  // korvadelin-aermet's files, folders and the AERMET program.
  kCannotWrite,
  kNotAFolder,
  kCannotCreate,
  kCannotRemove,
  kProbeNoScratch,
  kCannotRunAermet,
  kProbeTimedOut,
  kReleaseNamedNone,
  kReleaseMismatch,
  kReleaseUntestedRefused,
  kReleaseUntestedRuns,
  kReleaseNamed,
  kStagesOneAndTwo,
  kStageOne,
  kStageTwo,
  kStageThree,
  kRunningStage,
  kStageStillRunning,
  kFaultTimedOut,
  kFaultCannotWrite,
  kFaultSignal,
  kFaultStatus,
  kFaultNoReport,
  kFaultNoSuccessLine,
  kFaultErrorMessages,
  kWroteNeither,
  kSeeFiles,
  kStageStopped,
  // korvadelin-aermet's command line.
  kAermetDescription,
  kRunWithHelp,
  // The completeness of a .SFC and .PFL as AERMOD reads them, after a run and in --check.
  kQuarterCounts,
  kWholePeriodCounts,
  kQuarterOfYearCounts,
  kFigureComplete,
  kFigureObserved,
  kFigureNeedsRun,
  kSfcOutOfSequence,
  kMetLineTooLong,
  kMetLineUnreadable,
  kPflOtherHour,
  kPflEndsEarly,
  kPflBeyond,
  kPflTooManyLevels,
  kSfcEmpty,
  kEveryDayHasHeight,
  kDaysWithoutHeight,
  kCompletenessHeader,
  kVersionMissing,
  kVersionRefused,
  kVersionOutdated,
  kOldVersion,
  kPeriodEndsWithinDay,
  kQuarterUnder,
  kQuarterObservedUnder,
  // korvadelin-aermet's --check of a run folder and its own input files.
  kCannotReadFolder,
  kNotOneSfcPfl,
  kCannotReadOutputs,
  kFlaggedSubstitutions,
  kCheckUnsound,
  kCheckIncomplete,
  kCheckComplete,
  kSectorLineFault,
  kSectorBound,
  kNoSector,
  kSiteFault,
  kByteOrderMark,
  kSiteValueRule,
  kSiteValueRefused,
  // korvadelin-qa's summary: the downstream notes and the lines of notes and reasons.
  kNoteTimeZones,
  kNoteSoundingTop,
  kNoteNoSounding,
  kNoteFirstSounding,
  kNotePrecipitationUnit,
  kNotePrecipitationLost,
  kNoteReleaseFiles,
  kNoteAsosLetter,
  kNoteSurfaceHeight,
  kSummaryNote,
  kSummaryReason,
  // korvadelin-qa's report: its labels and headings.
  kReportTitle,
  kReportHeading,
  kSurfaceFileLabel,
  kUpperAirFileLabel,
  kResultLabel,
  kNotesHeading,
  kSummaryHeading,
  kFactHeading,
  kValueHeading,
  kCalendarHeading,
  kNoValidDate,
  kWindHeading,
  kSeriesHeading,
  kSoundingsHeading,
  kSoundingsLegend,
  kNoSoundingWritten,
  // The report's charts.
  kRoseCaption,
  kRoseHours,
  kRoseNoWind,
  kRoseCalm,
  kRoseRing,
  kRoseLegend,
  kRoseSector,
  kWindSpeed,
  kDryBulbTemperature,
  kTemperature,
  kStationPressure,
  kPressure,
  kSeriesMissingHours,
  kSeriesTime,
  kSeriesDateAndHour,
  kSeriesCalmHours,
  kSeriesNoValues,
  kSeriesMeanOfHours,
  kSeriesCalmKey,
  kSeriesGrey,
  kSeriesBreaks,
  kCalendarLegend,
  kCalendarOutside,
  kCalendarDayOfMonth,
  kCalendarMonth,
  kCalendarRows,
  kHeight,
  kDewPoint,
  kLastLine = kDewPoint,
};
inline constexpr std::size_t kLineCodeCount = static_cast<std::size_t>(LineCode::kLastLine) + 1;

struct LineEntry {
  LineCode id;
  std::string_view english;
  std::string_view chinese;

  std::string_view words(Language language) const {
    return language == Language::kEnglish ? english : chinese;
  }
};

const LineEntry& line_entry(LineCode id);
// The tables of the catalogue; together they hold every code once, each table in code order.
std::vector<std::span<const LineEntry>> line_tables();

using Facts = std::initializer_list<ReasonFact>;

// The words of `id` in `language`, filled from `facts`.
std::string line_text(LineCode id, Language language, std::span<const ReasonFact> facts);
inline std::string line_text(LineCode id, Language language, Facts facts = {}) {
  return line_text(id, language, std::span<const ReasonFact>(facts.begin(), facts.size()));
}

// The words of `id` in both languages, to stand as a fact in another line.
Bilingual phrase(LineCode id, Facts facts = {});

}  // namespace korvadelin::qa
