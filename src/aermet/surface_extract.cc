/*
 * Turns one screened surface hour into a fixed-width data line and builds the header that precedes
 * such lines. extract_hour takes the items aermet_surface_lines has already screened, divides each
 * by its scale or puts in the column's missing code, and hands the result on as an ExtractHour.
 * append_extract_line then formats that hour through one layout, parsed once and shared by later
 * calls. No value is judged here beyond asking whether it was kept, so a change of screening
 * belongs in the rules that fill the lines.
 */
#include "aermet/surface_extract.h"

#include <charconv>
#include <cmath>

#include "aermet/surface_items.h"
#include "records/layout.h"
#include "records/record_writer.h"
#include "run/calendar.h"

namespace korvadelin::aermet {
namespace {

// Items of the converter's lines, as it numbers them.
constexpr std::size_t kPrecipitationItem = line1_item::kPrecipitation;  // value 14 x 1000
constexpr std::size_t kSeaLevelPressureItem = line1_item::kSeaLevelPressure;
constexpr std::size_t kStationPressureItem = line1_item::kStationPressure;
constexpr std::size_t kSkyCoverItem = line1_item::kSkyCover;
constexpr std::size_t kTemperatureItem = line2_item::kTemperature;
constexpr std::size_t kDewPointItem = line2_item::kDewPoint;
constexpr std::size_t kHumidityItem = line2_item::kHumidity;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;

// AERMET 24142's missing codes for its EXTRACT columns.
constexpr float kMissingPressure = 99999.0f;
constexpr float kMissingTemperature = 999.0f;  // also humidity, direction and speed
constexpr float kMissingPresentWeather = 9999.0f;
constexpr float kMissingPrecipitation = -9.0f;
constexpr float kMissingSkyCover = 9999.0f;
constexpr float kMissingAsosSky = 99.0f;
// Total sky cover is written as tenths x 100 plus the opaque cover, which is not known.
constexpr std::int32_t kSkyCoverScale = 100;
// Fills the last two digits of the sky cover: a total of 7 tenths is written 7 x 100 + 99 = 799.
constexpr std::int32_t kUnknownOpaqueCover = 99;
constexpr float kTenths = 10.0f;
// The precipitation item of aermet_surface_lines is in hundredths of a millimetre.
constexpr float kHundredths = 100.0f;

// Fourteen fields, matched by position with the items in append_extract_line and the titles in
// kColumnLine, so all three must change together. Precipitation alone has two decimals, since its
// item counts hundredths.
constexpr std::string_view kLineLayout = "(I8.8,3X,I2.2,5X,A1,1X,F8.2,10(1X,F8.1))";
constexpr std::string_view kColumnLine =
    "DATE       HR  ASOS    PRCP     SLVP     PRES     TSKC     PWTH     ASKY     TMPD     DPTP"
    "     RHUM     WDIR     WSPD";

// Items are numbered from 1 and the array from 0, hence the 1 taken off here and wherever `items`
// or `how` is indexed directly.
std::int32_t item_of(const SurfaceLine1& line, std::size_t item) { return line.items[item - 1]; }
std::int32_t item_of(const SurfaceLine2& line, std::size_t item) { return line.items[item - 1]; }

// A line-1 or line-2 item divided by `scale`, or `missing` when the converter's rule replaced
// its value by the code.
template <class Line>
float kept_or_missing(const Line& line, std::size_t item, float scale, float missing) {
  // The screening result decides, not the number, because a replaced item already holds a code of
  // the two-line file. Scaling that would corrupt it: a precipitation of -9 over 100 would come
  // out as -0.09 instead of -9.
  if (line.how[item - 1] != Screening::kKept) return missing;
  return static_cast<float>(line.items[item - 1]) / scale;
}

// Packs the date into decimal digits: 2015-03-03 gives 20150000 + 300 + 3 = 20150303.
std::int32_t date_number(const DateHour& date) {
  constexpr std::int32_t kYearShift = 10000;
  constexpr std::int32_t kMonthShift = 100;
  return date.year * kYearShift + date.month * kMonthShift + date.day;
}

// std::to_chars ignores the locale, so the decimal separator is a point wherever the program runs.
std::string fixed_text(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace

DateHour extract_time(const SurfaceRecord& record) { return as_hour_24(record.when); }

// `lines` must have been made from this same `record`: only the time is taken from the record, and
// the values come from the lines.
ExtractHour extract_hour(const SurfaceRecord& record, const AermetSurfaceLines& lines, bool asos) {
  const SurfaceLine1& line1 = lines.line1;
  const SurfaceLine2& line2 = lines.line2;
  ExtractHour hour;
  hour.time = extract_time(record);
  hour.asos = asos;
  hour.precipitation =
      kept_or_missing(line1, kPrecipitationItem, kHundredths, kMissingPrecipitation);
  hour.sea_level_pressure =
      kept_or_missing(line1, kSeaLevelPressureItem, kTenths, kMissingPressure);
  hour.station_pressure = kept_or_missing(line1, kStationPressureItem, kTenths, kMissingPressure);
  // Built apart from kept_or_missing because the cover is multiplied and joined with the opaque
  // code, not divided.
  hour.sky_cover =
      line1.how[kSkyCoverItem - 1] == Screening::kKept
          ? static_cast<float>(item_of(line1, kSkyCoverItem) * kSkyCoverScale + kUnknownOpaqueCover)
          : kMissingSkyCover;
  // Present weather and the ASOS sky cover are written as missing for every hour, whatever the
  // record holds.
  hour.present_weather = kMissingPresentWeather;
  hour.asos_sky_cover = kMissingAsosSky;
  hour.temperature = kept_or_missing(line2, kTemperatureItem, kTenths, kMissingTemperature);
  hour.dew_point = kept_or_missing(line2, kDewPointItem, kTenths, kMissingTemperature);
  hour.humidity = kept_or_missing(line2, kHumidityItem, 1.0f, kMissingTemperature);
  // A calm is 0 and 0; otherwise the direction in the degrees observed, a wind from the north 360.
  const std::int32_t speed = item_of(line2, kSpeedItem);
  // The item is tested here, not `how`: for a speed carried over from an earlier hour, set_wind
  // puts kMissingWind in the item and leaves `how` untouched.
  hour.speed = speed == kMissingWind ? kMissingTemperature : static_cast<float>(speed) / kTenths;
  // Missing is tested first, since direction_degrees then still holds its default 0, which would
  // pass for a calm. The degrees are used because the item holds only tens: an observed 273 has
  // item 27 but is written 273.0.
  hour.direction = item_of(line2, kDirectionItem) == kMissingWind ? kMissingTemperature
                   : lines.calm                                   ? 0.0f
                                                                  : lines.direction_degrees;
  return hour;
}

void append_extract_line(const ExtractHour& hour, std::string& out) {
  // Parsed on the first call only; the static saves parsing the format again for each hour.
  static const Layout layout = parse_layout(kLineLayout);
  const OutputItem items[] = {date_number(hour.time),  hour.time.hour,
                              hour.asos ? "Y" : "N",   hour.precipitation,
                              hour.sea_level_pressure, hour.station_pressure,
                              hour.sky_cover,          hour.present_weather,
                              hour.asos_sky_cover,     hour.temperature,
                              hour.dew_point,          hour.humidity,
                              hour.direction,          hour.speed};
  format_record(layout, items, out);
}

// The sign goes into the letter alone: -23.5 gives "23.500S", and the equator counts as N.
std::string latitude_text(double latitude) {
  return fixed_text(std::fabs(latitude), 3) + (latitude < 0.0 ? 'S' : 'N');
}

// As for latitude, with 0 counted as E.
std::string longitude_text(double longitude) {
  return fixed_text(std::fabs(longitude), 3) + (longitude < 0.0 ? 'W' : 'E');
}

// Each line ends with a newline, the column titles included, so data lines can follow directly.
// Elevation and time adjustment keep their signs, unlike the coordinates.
std::string extract_header(const AermetLocation& location, const DateHour& first,
                           const DateHour& last) {
  std::string header = "AERMET 24142\n";
  header += "LOCATION " + location.id + "  " + latitude_text(location.latitude) + "  " +
            longitude_text(location.longitude) + "  " + std::to_string(location.time_adjustment) +
            ' ' + fixed_text(location.elevation, 3) + '\n';
  header += "FILE TYPE: EXTRACT\n";
  header += "DATES " + format_date(first, ' ') + ' ' + format_date(last, ' ') + '\n';
  header += std::string(kColumnLine) + '\n';
  return header;
}

}  // namespace korvadelin::aermet
