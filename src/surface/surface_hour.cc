#include "surface/surface_hour.h"

#include <limits>
#include <optional>
#include <utility>

#include "records/scaled_integer.h"

namespace korvadelin {
namespace {

constexpr std::int32_t kUnfilled = 9999;  // the fields the system does not fill
// The largest value the item can hold, so only the lower bound and the 32-bit range can reject.
constexpr std::int32_t kNoUpperBound = std::numeric_limits<std::int32_t>::max();

constexpr float kThousandths = 1000.0f;
constexpr float kTenths = 10.0f;
// A direction of 270 degrees becomes 27, inside the rule's 0 to 36.
constexpr float kTensOfDegrees = 0.1f;  // the single-precision value nearest 0.1
// Multiplying by one is exact, so this scaling is the plain truncation toward zero.
constexpr float kNoFactor = 1.0f;

// How one derived item comes from its value: the scaled integer, screened against
// [low, high], or the code when it falls outside or is not a 32-bit integer at all.
struct ItemRule {
  std::size_t value;  // value number, from 1
  float factor;
  std::int32_t low;
  std::int32_t high;
  // May equal a valid result: precipitation and sky cover use 0, so only `how` tells an invalid
  // reading from a true zero.
  std::int32_t code;
};

// Items 5 to 9 of line 1.
constexpr std::array<ItemRule, 5> kLine1Rules{{
    {14, kThousandths, 0, kHighestPrecipitation, 0},
    {2, kTenths, kLowestPressure, 10998, 99999},
    {1, kTenths, kLowestPressure, 10998, 99999},
    {28, kTenths, 0, 299, 999},
    {29, kNoFactor, 0, 10, 0},
}};

// Items 6 to 12 of line 2.
constexpr std::array<ItemRule, 7> kLine2Rules{{
    {18, kTenths, 0, kNoUpperBound, 99999},
    {3, kTenths, -9989, kNoUpperBound, 999},
    {4, kTenths, -9989, kNoUpperBound, 999},
    {5, kTenths, -9989, kNoUpperBound, 999},
    {6, kNoFactor, 1, 100, 999},
    {9, kTensOfDegrees, 0, 36, kMissingWind},
    {8, kTenths, 1, 499, kMissingWind},
}};

constexpr std::size_t kLine1FirstRuleItem = 5;
constexpr std::size_t kLine2FirstRuleItem = 6;
constexpr std::size_t kDirectionItem = line2_item::kDirection;
constexpr std::size_t kSpeedItem = line2_item::kSpeed;

// Whether the rules of either line use value `value` (from 1).
constexpr bool used_by_rules(std::size_t value) {
  for (const ItemRule& rule : kLine1Rules) {
    if (rule.value == value) return true;
  }
  for (const ItemRule& rule : kLine2Rules) {
    if (rule.value == value) return true;
  }
  return false;
}

template <class Line, std::size_t kRules>
void derive_items(const std::array<ItemRule, kRules>& rules, const SurfaceRecord& record,
                  std::size_t first_item, Line& line) {
  for (std::size_t n = 0; n < kRules; ++n) {
    const ItemRule& rule = rules[n];
    const Screened screened =
        screen_scaled(record.values[rule.value - 1], rule.factor, rule.low, rule.high, rule.code);
    line.items[first_item - 1 + n] = screened.value;
    line.how[first_item - 1 + n] = screened.how;
  }
}

// Replaces a missing wind item by its carried value; reports whether it did.
bool carry_over(std::int32_t& item, Screening& how, std::int32_t carried) {
  // Works only while the wind rules cannot yield 999 as a valid result; their upper bounds are 36
  // and 499.
  if (item != kMissingWind) return false;
  item = carried;
  how = Screening::kCarried;
  return true;
}

template <std::size_t kRules>
std::size_t value_of(const std::array<ItemRule, kRules>& rules, std::size_t first_item,
                     std::size_t item) {
  return item >= first_item && item < first_item + kRules ? rules[item - first_item].value : 0;
}

// The integer items in order, then `tail` (the closing letter of line 2).
template <std::size_t kCount, class... Tail>
std::array<OutputItem, kCount + sizeof...(Tail)> integers_then(
    const std::array<std::int32_t, kCount>& items, Tail... tail) {
  const auto build = [&]<std::size_t... n>(std::index_sequence<n...>) {
    return std::array<OutputItem, kCount + sizeof...(Tail)>{OutputItem(items[n])...,
                                                            OutputItem(tail)...};
  };
  return build(std::make_index_sequence<kCount>{});
}

}  // namespace

// The items refer to `record` itself, so one set serves every read and `record` must outlive it.
std::array<InputItem, kSurfaceInputItemCount> input_items(SurfaceRecord& record) {
  const auto with_values = [&record]<std::size_t... n>(std::index_sequence<n...>) {
    return std::array<InputItem, kSurfaceInputItemCount>{record.when.year, record.when.month,
                                                         record.when.day, record.when.hour,
                                                         record.values[n]...};
  };
  return with_values(std::make_index_sequence<kSurfaceValueCount>{});
}

std::array<InputItem, kSurfaceInputItemCount> line_input_items(SurfaceRecord& record) {
  const auto with_values = [&record]<std::size_t... n>(std::index_sequence<n...>) {
    return std::array<InputItem, kSurfaceInputItemCount>{
        record.when.year, record.when.month, record.when.day, record.when.hour,
        (used_by_rules(n + 1) ? InputItem(record.values[n]) : InputItem::checked_only())...};
  };
  return with_values(std::make_index_sequence<kSurfaceValueCount>{});
}

SurfaceLine1 compute_line1(const SurfaceRecord& record) {
  SurfaceLine1 line;
  line.items.fill(kUnfilled);
  // 2024 is written as 24; a year before 2000 comes out negative.
  line.items[0] = record.when.year - kYearBase;
  line.items[1] = record.when.month;
  line.items[2] = record.when.day;
  line.items[3] = record.when.hour;
  derive_items(kLine1Rules, record, kLine1FirstRuleItem, line);
  return line;
}

SurfaceLine2 compute_line2(const SurfaceRecord& record, WindCarryOver& carry) {
  SurfaceLine2 line;
  line.items.fill(kUnfilled);
  derive_items(kLine2Rules, record, kLine2FirstRuleItem, line);
  // References, so the carry below stores what is written after replacement: directions 27,
  // invalid, invalid give 27 three times. Direction and speed are carried independently.
  std::int32_t& direction = line.items[kDirectionItem - 1];
  std::int32_t& speed = line.items[kSpeedItem - 1];
  line.direction_carried = carry_over(direction, line.how[kDirectionItem - 1], carry.direction);
  line.speed_carried = carry_over(speed, line.how[kSpeedItem - 1], carry.speed);
  carry = {direction, speed};
  return line;
}

std::size_t surface_value_of(int line, std::size_t item) {
  return line == 1 ? value_of(kLine1Rules, kLine1FirstRuleItem, item)
                   : value_of(kLine2Rules, kLine2FirstRuleItem, item);
}

std::array<OutputItem, 14> output_items(const SurfaceLine1& line) {
  return integers_then(line.items);
}

std::array<OutputItem, 13> output_items(const SurfaceLine2& line) {
  return integers_then(line.items, SurfaceLine2::kLetter);
}

}  // namespace korvadelin
