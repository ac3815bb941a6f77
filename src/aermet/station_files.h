// The station data files for AERMET, read and converted by the converter's reader and rules: the
// FSL upper-air file, and the surface hours either as the converter's two-line file (AERMET 11059
// and 16216) or as the EXTRACT file of AERMET 24142. Each pass also sums up what it wrote, and
// hands every record to korvadelin-qa's checks as it goes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aermet/chosen_period.h"
#include "aermet/observed_hours.h"
#include "aermet/observed_soundings.h"
#include "aermet/options.h"
#include "aermet/output_files.h"
#include "aermet/substitutions.h"
#include "aermet/surface_extract.h"
#include "aermet/surface_items.h"
#include "run/arguments.h"
#include "upperair/fsl_block.h"

namespace korvadelin {
class UnitFile;
namespace qa {
class InputChecks;
}
}  // namespace korvadelin

namespace korvadelin::aermet {

// How many of the first soundings too short to extend are listed.
inline constexpr std::size_t kListedShortSoundings = 5;

struct UpperAirSummary {
  std::int64_t soundings = 0;
  std::int64_t levels = 0;
  std::int64_t missing_dew_points = 0;                   // levels written with the dew point's code
  std::array<std::int64_t, kLeftOutReasons> left_out{};  // records left out, by LeftOut
  // Soundings without a level at or beyond 500 hPa or 5000 m, by what closed them.
  std::int64_t ended_by_next_time = 0;
  std::int64_t ended_by_end_of_file = 0;
  std::int64_t short_soundings = 0;    // too short for AERMET to extend (see extendable)
  std::vector<DateHour> listed_short;  // the first of them, UTC
  DateHour first;                      // UTC dates of the first and last sounding written
  DateHour last;
  std::int32_t station = 0;                // of the first sounding written
  std::array<std::int64_t, 24> by_hour{};  // soundings written per UTC hour of the day
};

struct SurfaceSummary {
  std::int64_t hours = 0;
  // Hours written with AERMET's missing code where the converter's file holds a stand-in: a wind
  // carried from the hour before (or a direction outside 0 to 360), clear sky, no rain.
  std::int64_t winds_missing = 0;
  std::int64_t sky_missing = 0;
  std::int64_t precipitation_missing = 0;
  std::int64_t winds_filled = 0;  // isolated missing winds filled (see wind_fill.h)
  // Days whose hours end at 23, given an hour 24 with nothing observed (11059 and 16216).
  std::int64_t hours_24_written_missing = 0;
  DateHour first;  // first and last dates (hour 0) as AERMET files the hours
  DateHour last;
  // Hours written otherwise than the converter's file (see aermet_surface_lines).
  std::int64_t calms = 0;
  std::int64_t north_winds = 0;
  std::int64_t pressures_carried = 0;
  ObservedHours observed;  // hours whose wind and temperature were observed, per quarter
};

// Reads every upper-air record of `input` and writes one FSL block per observed sounding (see
// ObservedSoundings) to `out`, with `missing` where there is no value. The records still pass
// through the converter's own assembly on their way to `checks`. Each writer hands every record
// to `checks`, and writes only the soundings or hours of `period`.
UpperAirSummary write_upper_air(UnitFile& input, FileWriter& out, const StationPosition& position,
                                const FslMissingValues& missing, qa::InputChecks& checks,
                                const ChosenPeriod& period = {});

// Reads every surface record of `input` and writes the converter's two lines per hour to `out`,
// with the items of aermet_surface_lines: the precipitation item in hundredths of a millimetre,
// which is what AERMET 11059 and 16216 read. A day whose hours end at 23 gets an hour 24 with
// nothing observed, which those releases would otherwise fill with a copy of hour 23.
// `fill_winds`: isolated missing winds are filled as wind_fill.h says, each fill listed in
// `fills` when given.
SurfaceSummary write_surface_lines(UnitFile& input, FileWriter& out, PrecipitationUnit unit,
                                   DirectionSpread spread, bool fill_winds, qa::InputChecks& checks,
                                   const ChosenPeriod& period = {}, FillLog* fills = nullptr);

// Reads every surface record of `input` and writes the AERMET 24142 EXTRACT file to `out`. The
// hours wait in the scratch file `lines_path` until the header is known; it is made anew (nothing
// of that name is followed or emptied) and removed however the writing ends.
SurfaceSummary write_surface_extract(UnitFile& input, FileWriter& out,
                                     const std::string& lines_path, const AermetLocation& location,
                                     PrecipitationUnit unit, bool fill_winds, bool asos,
                                     qa::InputChecks& checks, const ChosenPeriod& period = {},
                                     FillLog* fills = nullptr);

}  // namespace korvadelin::aermet
