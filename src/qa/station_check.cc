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
  const char* english;
  const char* chinese;
  double bound;  // largest magnitude on the globe; 0 for none
};

constexpr std::array<Argument, 3> kArguments = {{
    {StationArgument::kLatitude, "latitude", "緯度", 90.0},
    {StationArgument::kLongitude, "longitude", "經度", 180.0},
    {StationArgument::kElevation, "elevation", "高度", 0.0},
}};

// The plain decimal number that the whole text says, as a person reads it: leading and trailing
// blanks and a leading '+' aside, nothing else around it.
std::optional<double> plain_number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The form to type so that the converter reads `value`: a decimal point, within 10 characters.
std::string form_to_type(double value) {
  std::string text = format_station_value(static_cast<float>(value));
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

void judge(const Argument& argument, const StationValue& value, ReasonList& reasons) {
  const std::string name = argument.english;
  if (!value.used) {
    reasons.fail("ST-NOT-NUMBER",
                 "the " + name + " argument " + quoted(value.typed) +
                     " is not a number: the converter stops with \"" + value.failure + "\"",
                 "測站" + std::string(argument.chinese) + "參數 " + quoted(value.typed) +
                     " 不是數字：轉換程式會停止並顯示 \"" + value.failure + "\"");
    return;
  }
  const float used = *value.used;
  if (value.meant && static_cast<float>(*value.meant) != used) {
    const std::string type = form_to_type(*value.meant);
    const bool fits = type.size() <= kNumberFieldWidth;
    const std::string cause = value.typed.size() > kNumberFieldWidth
                                  ? "only its first 10 characters are read"
                                  : "a number without a decimal point has implied decimals";
    const std::string cause_zh = value.typed.size() > kNumberFieldWidth
                                     ? "只讀前 10 個字元"
                                     : "沒有小數點的數字會加上隱含小數位";
    reasons.fail("ST-CHANGED",
                 "the " + name + " argument " + quoted(value.typed) + " is read as " +
                     format_station_value(used) + ", not " +
                     format_station_value(static_cast<float>(*value.meant)) + " (" + cause + "); " +
                     (fits ? "type " + quoted(type) : "round it to 10 characters"),
                 "測站" + std::string(argument.chinese) + "參數 " + quoted(value.typed) +
                     " 會被讀成 " + format_station_value(used) + "，而不是 " +
                     format_station_value(static_cast<float>(*value.meant)) + "（" + cause_zh +
                     "）；" + (fits ? "請輸入 " + quoted(type) : "請四捨五入到 10 個字元以內"));
  }
  if (argument.bound > 0.0 && !(std::fabs(double{used}) <= argument.bound)) {
    const std::string bound = format_station_value(static_cast<float>(argument.bound));
    reasons.fail("ST-RANGE",
                 "the " + name + " " + format_station_value(used) + " is outside -" + bound +
                     " to " + bound + " degrees",
                 "測站" + std::string(argument.chinese) + " " + format_station_value(used) +
                     " 超出 -" + bound + " 至 " + bound + " 度");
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
  for (std::size_t k = 0; k < kArguments.size(); ++k) {
    StationValue value;
    value.name = kArguments[k].english;
    value.typed = typed[k];
    value.meant = plain_number(typed[k]);
    try {
      value.used = convert_station_argument(kArguments[k].which, typed[k]);
    } catch (const RunFailure& failure) {
      value.failure = failure.text();
    }
    judge(kArguments[k], value, reasons);
    check.values.push_back(std::move(value));
  }
  check.reasons = reasons.take();
  return check;
}

}  // namespace korvadelin::qa
