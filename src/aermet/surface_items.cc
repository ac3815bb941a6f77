#include "aermet/surface_items.h"

#include <cmath>
#include <limits>

#include "aermet/aermet_rules.h"
#include "records/scaled_integer.h"

namespace korvadelin::aermet {
namespace {

// Items as the converter numbers them; the values they come from are its rules'.
constexpr std::size_t kPrecipitationItem = line1_item::kPrecipitation;
constexpr std::size_t kStationPressureItem = line1_item::kStationPressure;
constexpr std::size_t kSkyCoverItem = line1_item::kSkyCover;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;

constexpr std::int32_t kNorthItem = 36;  // tens of degrees
constexpr float kNorthDegrees = 360.0f;
constexpr float kHalfCircle = 180.0f;
constexpr float kDegreesPerItem = 10.0f;
// The spread of 16216 reaches 4 whole degrees below its ten: half a degree more for the degrees
// that round to the lowest of them.
constexpr float kSpreadBelow = 4.5f;
// A direction that AERMET 24142's column (one decimal) would write as 0.0 is from the north.
constexpr float kLeastDirection = 0.05f;
// Value 14 to hundredths of a millimetre: x 1000 from centimetres, x 100 from millimetres.
constexpr float kHundredthsPerCentimetre = 1000.0f;
constexpr float kHundredthsPerMillimetre = 100.0f;
// The widest amount the two-line file's five columns hold: 999.99 mm in an hour, far beyond
// any observed.
constexpr std::int32_t kWidestPrecipitation = 99999;

float value_of(const SurfaceRecord& record, int line, std::size_t item) {
  return record.values[surface_value_of(line, item) - 1];
}

// Why an input direction is not a direction from 0 to 360 degrees, or kKept when it is.
Screening direction_screening(float degrees) {
  if (degrees < 0.0f) return Screening::kBelowRange;
  if (degrees > kNorthDegrees) return Screening::kAboveRange;
  return degrees >= 0.0f ? Screening::kKept : Screening::kNotAnInteger;  // NaN
}

void set_wind(AermetSurfaceLines& out, const SurfaceRecord& record, DirectionSpread spread) {
  std::int32_t& direction = out.line2.items[kDirectionItem - 1];
  std::int32_t& speed = out.line2.items[kSpeedItem - 1];
  if (value_of(record, 2, kSpeedItem) == 0.0f) {
    direction = kDirectionReadAsCalm;
    speed = 0;
    out.line2.how[kDirectionItem - 1] = Screening::kKept;
    out.line2.how[kSpeedItem - 1] = Screening::kKept;
    out.calm = out.direction_observed = out.speed_observed = true;
    return;
  }
  // The converter's speed rule stands; only its carried stand-in is not written.
  out.speed_observed = !out.line2.speed_carried;
  if (!out.speed_observed) speed = kMissingWind;
  const float raw = value_of(record, 2, kDirectionItem);
  out.line2.how[kDirectionItem - 1] = direction_screening(raw);
  out.direction_observed = out.line2.how[kDirectionItem - 1] == Screening::kKept;
  if (!out.direction_observed) {
    direction = kMissingWind;
    return;
  }
  out.direction_degrees = raw < kLeastDirection ? kNorthDegrees : raw;
  direction = direction_item(out.direction_degrees, spread);
  // 24142's degrees are written as read, but for a direction that would be written 0.0.
  out.north = raw < kLeastDirection ||
              (spread != DirectionSpread::kDegrees && direction == kNorthItem && raw < kHalfCircle);
}

void set_precipitation(AermetSurfaceLines& out, const SurfaceRecord& record,
                       PrecipitationUnit unit) {
  const float factor =
      unit == PrecipitationUnit::kCentimetre ? kHundredthsPerCentimetre : kHundredthsPerMillimetre;
  const Screened amount = screen_scaled(value_of(record, 1, kPrecipitationItem), factor, 0,
                                        kWidestPrecipitation, kAermetMissingPrecipitation);
  out.line1.items[kPrecipitationItem - 1] = amount.value;
  out.line1.how[kPrecipitationItem - 1] = amount.how;
}

void set_station_pressure(AermetSurfaceLines& out, const SurfaceRecord& record) {
  if (out.line1.how[kStationPressureItem - 1] != Screening::kBelowRange) return;
  const std::optional<std::int32_t> tenths =
      high_station_pressure(value_of(record, 1, kStationPressureItem));
  if (tenths) {
    out.line1.items[kStationPressureItem - 1] = *tenths;
    out.line1.how[kStationPressureItem - 1] = Screening::kKept;
    out.pressure_carried = true;
  }
}

}  // namespace

std::int32_t direction_item(float degrees, DirectionSpread spread) {
  const float tens = spread == DirectionSpread::kNone
                         ? std::nearbyint(degrees / kDegreesPerItem)  // halves to even
                         : std::floor((degrees + kSpreadBelow) / kDegreesPerItem);
  const auto item = static_cast<std::int32_t>(tens);
  return item == kDirectionReadAsCalm ? kNorthItem : item;
}

DirectionSpread direction_spread(Release release) {
  switch (release) {
    case Release::k11059:
      return DirectionSpread::kNone;
    case Release::k16216:
      return DirectionSpread::kMinus4ToPlus5;
    case Release::k24142:
      break;
  }
  return DirectionSpread::kDegrees;
}

AermetSurfaceLines aermet_surface_lines(const SurfaceRecord& record, const SurfaceLine1& line1,
                                        const SurfaceLine2& line2, PrecipitationUnit unit,
                                        DirectionSpread spread) {
  AermetSurfaceLines out{line1, line2};
  set_wind(out, record, spread);
  set_precipitation(out, record, unit);
  if (out.line1.how[kSkyCoverItem - 1] != Screening::kKept) {
    out.line1.items[kSkyCoverItem - 1] = kAermetMissingSkyCover;
  }
  out.line2.items[kAsosSkyCoverItem - 1] = kAermetMissingAsosSkyCover;
  out.line2.items[kAsosCeilingItem - 1] = kAermetMissingAsosCeiling;
  set_station_pressure(out, record);
  return out;
}

AermetSurfaceLines unobserved_hour(const DateHour& when) {
  SurfaceRecord record;
  record.when = when;
  record.values.fill(std::numeric_limits<float>::quiet_NaN());
  WindCarryOver carry;
  const SurfaceLine1 line1 = compute_line1(record);
  const SurfaceLine2 line2 = compute_line2(record, carry);
  return aermet_surface_lines(record, line1, line2, PrecipitationUnit::kCentimetre,
                              DirectionSpread::kNone);
}

}  // namespace korvadelin::aermet
