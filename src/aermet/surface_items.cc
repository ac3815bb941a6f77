/*
 * Copies the two converted lines of an hour and rewrites the copies where AERMET would read an
 * item differently: wind first, then station pressure, each change raising its flag in the result.
 * The raw values of the record decide calm and pressure, the converted items decide north.
 */
#include "aermet/surface_items.h"

#include "qa/thresholds.h"
#include "records/scaled_integer.h"

namespace korvadelin::aermet {
namespace {

// Items as the converter numbers them; the values they come from are its rules'.
constexpr std::size_t kStationPressureItem = line1_item::kStationPressure;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;

constexpr std::int32_t kNorthItem = 36;  // tens of degrees
constexpr float kTenths = 10.0f;

}  // namespace

AermetSurfaceLines aermet_surface_lines(const SurfaceRecord& record, const SurfaceLine1& line1,
                                        const SurfaceLine2& line2) {
  AermetSurfaceLines out{line1, line2};
  std::int32_t& direction = out.line2.items[kDirectionItem - 1];
  std::int32_t& speed = out.line2.items[kSpeedItem - 1];
  // Tested before north: with direction item 0, the branch below would otherwise write a calm as
  // item 36.
  if (record.values[surface_value_of(2, kSpeedItem) - 1] == 0.0f) {
    direction = 0;
    speed = 0;
    out.line2.how[kDirectionItem - 1] = Screening::kKept;
    out.line2.how[kSpeedItem - 1] = Screening::kKept;
    out.calm = true;
  } else if (direction == 0 && speed != kMissingWind) {
    direction = kNorthItem;
    out.north = true;
  }
  if (line1.how[kStationPressureItem - 1] == Screening::kBelowRange) {
    const std::optional<std::int32_t> tenths =
        scaled_integer(record.values[surface_value_of(1, kStationPressureItem) - 1], kTenths);
    // Both sides are in tenths. Failing this test leaves the item and its screening as the
    // converter set them.
    if (tenths && *tenths >= qa::kLowestStationPressure) {
      out.line1.items[kStationPressureItem - 1] = *tenths;
      out.line1.how[kStationPressureItem - 1] = Screening::kKept;
      out.pressure_carried = true;
    }
  }
  return out;
}

}  // namespace korvadelin::aermet
