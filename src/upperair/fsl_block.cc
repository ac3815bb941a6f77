#include "upperair/fsl_block.h"

#include <array>
#include <cmath>
#include <limits>

#include "records/scaled_integer.h"

namespace korvadelin {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames{
    "JAN ", "FEB ", "MAR ", "APR ", "MAY ", "JUN ", "JUL ", "AUG ", "SEP ", "OCT ", "NOV ", "DEC "};

constexpr std::int32_t kDateLine = 254;
constexpr std::int32_t kStationLine = 1;
constexpr std::int32_t kCountLine = 2;
constexpr std::int32_t kIdentifierLine = 3;
constexpr std::int32_t kSurfaceLevelLine = 9;      // the first level
constexpr std::int32_t kSignificantLevelLine = 5;  // every later level
constexpr std::int32_t kIdentificationLines = 4;
constexpr std::string_view kStationIdentifier = "NONE";
constexpr std::string_view kSpeedUnits = "ms";  // tenths of a metre per second

// An elevation that is not a 32-bit integer is given a value that needs 11 columns, so that its
// I6 field is written as asterisks.
constexpr std::int32_t kUnwritableElevation = std::numeric_limits<std::int32_t>::min();

std::int32_t elevation_item(float elevation) {
  // Scaling by one is exact: this is the truncation toward zero with its range test.
  return scaled_integer(elevation, 1.0f).value_or(kUnwritableElevation);
}

// Release time as hours and minutes; the minutes are always 00.
std::int32_t release_time(std::int32_t hour) {
  // The hour comes from a two-column field; the wide product keeps any other hour defined.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(hour) * 100);
}

// Hemisphere letters follow the sign and the field carries the magnitude. A NaN or a negative
// zero is not below zero, so it takes the northern or eastern letter.
std::string_view latitude_letter(float latitude) { return latitude < 0.0f ? "S" : "N"; }
std::string_view longitude_letter(float longitude) { return longitude < 0.0f ? "W" : "E"; }

void write_identification(const FslBlock& block, std::string_view month_name,
                          const SystemLayouts& layouts, const LineSink& sink,
                          std::int32_t unfilled) {
  const DateHour& date = block.date;
  const OutputItem date_line[] = {kDateLine, date.hour, date.day, month_name, date.year};
  sink(layouts.fsl_header, date_line);

  const StationPosition& position = block.position;
  const OutputItem station_line[] = {kStationLine,
                                     block.station,
                                     block.station,
                                     std::fabs(position.latitude),
                                     latitude_letter(position.latitude),
                                     std::fabs(position.longitude),
                                     longitude_letter(position.longitude),
                                     elevation_item(position.elevation),
                                     release_time(date.hour)};
  sink(layouts.fsl_station, station_line);

  // The fifth item counts the lines of the whole block.
  const auto lines = static_cast<std::int32_t>(block.levels.size()) + kIdentificationLines;
  const OutputItem count_line[] = {kCountLine, unfilled, unfilled, unfilled,
                                   lines,      unfilled, unfilled};
  sink(layouts.fsl_seven, count_line);

  const OutputItem identifier_line[] = {kIdentifierLine, kStationIdentifier, unfilled, kSpeedUnits};
  sink(layouts.fsl_identifier, identifier_line);
}

// A level's wind as written: its codes in the given convention.
std::int32_t wind_item(std::int32_t value, std::int32_t code, std::int32_t written_code) {
  return value == code ? written_code : value;
}

}  // namespace

void MonthName::set_from_month(std::int32_t month) {
  if (month >= 1 && month <= 12) text_ = kMonthNames[static_cast<std::size_t>(month - 1)];
}

void write_fsl_block(const FslBlock& block, MonthName& month_name, LineSink sink,
                     const FslMissingValues& missing) {
  const SystemLayouts& layouts = system_layouts();
  month_name.set_from_month(block.date.month);
  write_identification(block, month_name.text(), layouts, sink, missing.unfilled);
  // The items of a level line are made once: from level to level only their values change.
  OutputItem level_line[] = {kSurfaceLevelLine, 0, 0, 0, 0, 0, 0};
  for (const Level& level : block.levels) {
    level_line[1].integer = level.pressure;
    level_line[2].integer = level.height;
    level_line[3].integer = level.temperature;
    level_line[4].integer = level.dew_point;
    level_line[5].integer = wind_item(level.direction, kInvalidDirection, missing.direction);
    level_line[6].integer = wind_item(level.speed, kInvalidSpeed, missing.speed);
    sink(layouts.fsl_seven, level_line);
    level_line[0].integer = kSignificantLevelLine;
  }
}

}  // namespace korvadelin
