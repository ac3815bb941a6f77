// The catalogue of reasons: every code the verdict can give, once, with its severity and its words
// in English and in Traditional Chinese. The words are templates over the facts a check found:
// - "{name}": the fact as it stands (a number, a value in tenths, a date and hour, a text);
// - "{name#one|many}": a count with its noun ("1 line has", "3 lines have");
// - "{name:zero|one|...}": the alternative the fact's number picks, the last one for any larger.
// Alternatives may hold placeholders of their own. Codes stay the same from release to release, so
// that scripts and the audit log can refer to them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace korvadelin::qa {

// FAIL reasons are what stops AERMET or silently changes values it uses; WARN reasons are what a
// modeller should look at but that changes nothing written.
enum class Severity { kWarn, kFail };

enum class Language { kEnglish, kChinese };

enum class ReasonCode : std::size_t {
  // The station arguments.
  kStationNotNumber,
  kStationChanged,
  kStationRange,
  // The shape of each input, in the order ShapeKind reasons are given.
  kSurfaceByteOrderMark,
  kSurfaceSeparated,
  kSurfaceControl,
  kSurfaceShortLines,
  kSurfaceBlankLines,
  kSurfaceMisaligned,
  kSurfaceLongLines,
  kUpperAirByteOrderMark,
  kUpperAirSeparated,
  kUpperAirControl,
  kUpperAirShortLines,
  kUpperAirBlankLines,
  kUpperAirMisaligned,
  kUpperAirLongLines,
  // The surface hours.
  kSurfaceNoHours,
  kSurfaceIncomplete,
  kSurfaceEmptyQuarter,
  kSurfaceImpossibleTemperature,
  kSurfaceImpossibleWetBulb,
  kSurfaceImpossibleDewPoint,
  kSurfaceDewAboveTemperature,
  kSurfaceStationAboveSeaLevel,
  kSurfacePressureElevation,
  kSurfaceGaps,
  kSurfaceDuplicateHours,
  kSurfaceConflictingHours,
  kSurfaceBackwardHours,
  kSurfaceBadDates,
  kSurfaceHours0023,
  kSurfaceHoursMixed,
  kSurfaceHoursNotLocal,
  kSurfaceCalmCarried,
  kSurfaceNorthAsCalm,
  kSurfacePressureBelowRange,
  kSurfaceCarriedRun,
  kSurfaceBound,
  // The soundings.
  kUpperAirNotClosed,
  kUpperAirNoSoundings,
  kUpperAirMixedTimes,
  kUpperAirFslRefused,  // the release judged for stops on the first sounding
  kUpperAirFslOlder,    // only 11059 and 16216 would stop on it
  kUpperAirShortSoundings,
  kUpperAirNonMonotonic,
  kUpperAirBadDates,
  kUpperAirOpenAtEnd,
  kUpperAirBound,
  // Both inputs together.
  kNoOverlap,
};
inline constexpr std::size_t kReasonCodeCount =
    static_cast<std::size_t>(ReasonCode::kNoOverlap) + 1;

struct CatalogueEntry {
  ReasonCode id;
  std::string_view code;  // "SF-SEPARATED"
  Severity severity;
  std::string_view english;
  std::string_view chinese;
  // The reason is about how the converter itself groups levels into soundings, which
  // korvadelin-aermet does not use: it assembles its own soundings for AERMET and leaves such a
  // reason out of its judgement. Its words say what korvadelin-aermet does instead.
  bool converter_assembly = false;

  std::string_view words(Language language) const {
    return language == Language::kEnglish ? english : chinese;
  }
};

const CatalogueEntry& catalogue_entry(ReasonCode id);
// Every entry, in the order of ReasonCode.
std::span<const CatalogueEntry> catalogue();

}  // namespace korvadelin::qa
