/*
 * Reads each typed argument twice: plain_number() as a person would, and
 * convert_station_argument() as the converter does. judge() compares the two results, tests the
 * converter's one against the globe and adds coded reasons to a list shared by the three
 * arguments. A conversion that throws is kept as a value with its error text, so the remaining
 * arguments are still judged.
 */
#include "qa/station_check.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "run/arguments.h"
#include "run/failure.h"

namespace korvadelin::qa {
namespace {

struct Argument {
  StationArgument which;
  const char* name;
  double bound;  // largest magnitude on the globe; 0 for none
};

// In the order of the catalogue's {arg} alternatives.
constexpr std::array<Argument, 3> kArguments = {{
    {StationArgument::kLatitude, "latitude", 90.0},
    {StationArgument::kLongitude, "longitude", 180.0},
    {StationArgument::kElevation, "elevation", 0.0},
}};

// The plain decimal number that the whole text says, as a person reads it: leading and trailing
// blanks and a leading '+' aside, nothing else around it.
std::optional<double> plain_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts no '+', so one is dropped here. In "+-5" it stays, which makes the text no
  // number instead of -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text left over, as in "23.5N", means no number. from_chars also reads "inf" and "nan", hence
  // the test for a finite value.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The form to type so that the converter reads `value`: a decimal point, within 10 characters.
std::string form_to_type(double value) {
  std::string text = format_station_value(static_cast<float>(value));
  // A whole number such as 121 prints without a point and would take implied decimals when typed,
  // so it becomes "121.0".
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

void judge(std::int64_t arg, const Argument& argument, const StationValue& value,
           ReasonList& reasons) {
  if (!value.used) {
    reasons.add(ReasonCode::kStationNotNumber,
                {{"arg", arg}, {"typed", value.typed}, {"message", value.failure}});
    return;
  }
  const float used = *value.used;
  // Compared in single precision, so that 23.1 does not count as changed merely because float and
  // double round it differently. There is no return after this reason: the same value can also be
  // out of range.
  if (value.meant && static_cast<float>(*value.meant) != used) {
    const std::string type = form_to_type(*value.meant);
    reasons.add(ReasonCode::kStationChanged,
                {{"arg", arg},
                 {"typed", value.typed},
                 {"used", format_station_value(used)},
                 {"meant", format_station_value(static_cast<float>(*value.meant))},
                 {"cut", std::int64_t{value.typed.size() > kNumberFieldWidth}},
                 {"fits", std::int64_t{type.size() <= kNumberFieldWidth}},
                 {"type", type}});
  }
  // The negated comparison also catches a NaN, for which `<=` is false. A bound of 0 skips the
  // test.
  if (argument.bound > 0.0 && !(std::fabs(double{used}) <= argument.bound)) {
    reasons.add(ReasonCode::kStationRange,
                {{"arg", arg},
                 {"used", format_station_value(used)},
                 {"bound", format_station_value(static_cast<float>(argument.bound))}});
  }
}

}  // namespace

std::string format_station_value(float value) {
  std::array<char, 32> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

StationCheck check_station(std::string_view lat, std::string_view lon, std::string_view ele) {
  const std::array<std::string_view, 3> typed = {lat, lon, ele};
  StationCheck check;
  ReasonList reasons;
  // The index k pairs the typed text with its entry in kArguments and is also the {arg} number in
  // the reasons, so the orders must agree.
  for (std::size_t k = 0; k < kArguments.size(); ++k) {
    StationValue value;
    value.name = kArguments[k].name;
    value.typed = typed[k];
    value.meant = plain_number(typed[k]);
    try {
      value.used = convert_station_argument(kArguments[k].which, typed[k]);
    } catch (const RunFailure& failure) {
      value.failure = failure.text();
    }
    judge(static_cast<std::int64_t>(k), kArguments[k], value, reasons);
    check.values.push_back(std::move(value));
  }
  check.reasons = reasons.take();
  return check;
}

}  // namespace korvadelin::qa
