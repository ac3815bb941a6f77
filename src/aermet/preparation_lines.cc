#include "aermet/preparation_lines.h"

#include "aermet/console_lines.h"
#include "aermet/observed_soundings.h"
#include "aermet/options.h"
#include "qa/wording.h"
#include "run/calendar.h"

namespace korvadelin::aermet {
namespace {

// The soundings that end below 500 hPa and 5000 m, by what closed them.
void say_ended_soundings(const UpperAirSummary& u) {
  const std::int64_t ended = u.ended_by_next_time + u.ended_by_end_of_file;
  if (ended <= 0) return;
  say("  " + count_text(ended) +
          " soundings end below 500 hPa and 5000 m and are written as "
          "observed: " +
          count_text(u.ended_by_next_time) +
          " closed by the next observation "
          "time, " +
          count_text(u.ended_by_end_of_file) + " by the end of the file",
      "  " + count_text(ended) + " 筆探空未達 500 hPa 與 5000 m 即結束，依觀測原樣寫出：" +
          count_text(u.ended_by_next_time) + " 筆由下一個觀測時間結束，" +
          count_text(u.ended_by_end_of_file) + " 筆由檔案結尾結束");
}

// The soundings too short to extend to a mixing height, the first of them by date and hour.
void say_short_soundings(const UpperAirSummary& u) {
  if (u.short_soundings <= 0) return;
  std::string days;
  for (const DateHour& when : u.listed_short) {
    days += (days.empty() ? "" : ", ") + format_date_hour(when) + " UTC";
  }
  if (u.short_soundings > static_cast<std::int64_t>(u.listed_short.size())) days += ", ...";
  const std::string top = std::to_string(kExtendableTop);
  say("  " + count_text(u.short_soundings) + " soundings reach less than " + top +
          " m above their first level, too short for AERMET to extend to a mixing height: " + days,
      "  " + count_text(u.short_soundings) + " 筆探空頂端離第一層不到 " + top +
          " m，太短，AERMET 無法延伸以求混合層高度：" + days);
}

}  // namespace

std::pair<std::string, std::string> period_words(const ChosenPeriod& period) {
  if (!period.limited()) return {"", ""};
  const std::string from = period.from ? format_date(*period.from) : "";
  const std::string to = period.to ? format_date(*period.to) : "";
  if (!period.to) return {" from " + from + " on", "在 " + from + " 以後"};
  if (!period.from) return {" up to " + to, "在 " + to + " 以前"};
  return {" from " + from + " to " + to, "在 " + from + " 至 " + to + " 期間"};
}

void say_period(const ChosenPeriod& period, const RunPlan& plan) {
  const std::string days =
      format_date(plan.surface_first) + " to " + format_date(plan.surface_last);
  const std::string days_zh =
      format_date(plan.surface_first) + " 至 " + format_date(plan.surface_last);
  if (!period.limited()) {
    say("Period: " + days + ", the days of the surface data",
        "期間：" + days_zh + "，即地面資料的日期");
    return;
  }
  say("Period: " + days +
          ", as --from/--to choose: surface hours of other days and soundings "
          "more than a day outside are not written",
      "期間：" + days_zh +
          "，依 --from/--to 選定：其他日期的地面小時與超出期間一天以上的探空不寫出");
}

void say_upper_air(const UpperAirSummary& u, const std::string& file) {
  const auto left_out = [&u](LeftOut reason) {
    return count_text(u.left_out[static_cast<std::size_t>(reason)]);
  };
  using enum LeftOut;
  const std::string range =
      qa::tenths(kObservedTemperatures.lowest) + " to " + qa::tenths(kObservedTemperatures.highest);
  const std::string range_zh =
      qa::tenths(kObservedTemperatures.lowest) + " 至 " + qa::tenths(kObservedTemperatures.highest);
  say("Upper air: " + count_text(u.soundings) + " soundings, " + count_text(u.levels) +
          " levels written to " + file + " (" + count_text(u.missing_dew_points) +
          " with a missing dew point)",
      "探空：" + count_text(u.soundings) + " 筆探空、" + count_text(u.levels) + " 層寫入 " + file +
          "（其中 " + count_text(u.missing_dew_points) + " 層露點缺值）");
  say("  Levels left out: " + left_out(kAboveBounds) + " above 500 hPa or 5000 m, " +
          left_out(kNoPressure) + " without a pressure, " + left_out(kNoHeight) +
          " without a height, " + left_out(kNoTemperature) + " without a temperature within " +
          range + " °C",
      "  略去的層：" + left_out(kAboveBounds) + " 層高於 500 hPa 或 5000 m，" +
          left_out(kNoPressure) + " 層沒有氣壓，" + left_out(kNoHeight) + " 層沒有高度，" +
          left_out(kNoTemperature) + " 層沒有 " + range_zh + " °C 內的溫度");
  say_ended_soundings(u);
  say_short_soundings(u);
}

void say_surface(const SurfaceSummary& hours, const std::string& file, bool no_fill) {
  say("Surface: " + count_text(hours.hours) + " hours written to " + file + " (" +
          count_text(hours.winds_missing) + " without an observed wind, " +
          count_text(hours.sky_missing) + " without sky cover, " +
          count_text(hours.precipitation_missing) +
          " without precipitation: written as missing, never carried or taken as 0)",
      "地面：" + count_text(hours.hours) + " 小時寫入 " + file + "（" +
          count_text(hours.winds_missing) + " 小時無觀測風、" + count_text(hours.sky_missing) +
          " 小時無雲量、" + count_text(hours.precipitation_missing) +
          " 小時無降水量：以缺值寫出，不沿用前值，也不當作 0）");
  if (hours.hours_24_written_missing > 0) {
    say("  " + count_text(hours.hours_24_written_missing) +
            " days whose hours end at 23: hour 24 written as missing, so that AERMET does not "
            "copy hour 23 into it",
        "  " + count_text(hours.hours_24_written_missing) +
            " 天的資料止於 23 時：第 24 時以缺值寫出，以免 AERMET 以第 23 時複製補上");
  }
  say(no_fill ? "  No wind filled (--no-fill)"
              : "  " + count_text(hours.winds_filled) +
                    " isolated missing winds filled by interpolation between the hours "
                    "before and after (--no-fill fills none)",
      no_fill ? "  未補任何風（--no-fill）"
              : "  " + count_text(hours.winds_filled) +
                    " 小時孤立缺測的風以前後小時內插補值（--no-fill 則不補）");
  say("  " + count_text(hours.calms) + " calm hours written as calms (0.0 m/s), " +
          count_text(hours.north_winds) +
          " winds from due north written as 360 degrees, not 0 (a calm to AERMET), " +
          count_text(hours.pressures_carried) + " station pressures below 800 hPa kept",
      "  " + count_text(hours.calms) + " 個靜風小時以靜風（0.0 m/s）寫出，" +
          count_text(hours.north_winds) + " 小時正北風以 360 度寫出，而非 0（AERMET 視為靜風），" +
          count_text(hours.pressures_carried) + " 小時低於 800 hPa 的測站氣壓予以保留");
}

void say_anemometer_height(const RunPlan& plan) {
  const std::string height = number_text(plan.anemometer_height);
  if (!plan.anemometer_height_given) {
    say("Anemometer height: assumed " + height +
            " m (AERMET's NWS_HGT WIND); give the station's own with --anemometer-height",
        "風速計高度：假設為 " + height +
            " 公尺（AERMET 的 NWS_HGT WIND）；請以 --anemometer-height 指定測站實際高度");
    return;
  }
  say("Anemometer height: " + height + " m, as given (AERMET's NWS_HGT WIND)",
      "風速計高度：" + height + " 公尺，依指定（AERMET 的 NWS_HGT WIND）");
  if (plan.anemometer_height > kHighestUsualAnemometerHeight) {
    say("  AERMET warns of an anemometer higher than " +
            number_text(kHighestUsualAnemometerHeight) + " m",
        "  風速計高於 " + number_text(kHighestUsualAnemometerHeight) + " 公尺，AERMET 會發出警告");
  }
}

void say_window(const RunPlan& plan) {
  if (!plan.window) {
    say("Morning sounding: no day of the period has a sunrise; AERMET's default selection is kept",
        "早晨探空：期間內沒有任何一天有日出，沿用 AERMET 的預設選擇");
    return;
  }
  const SoundingWindow& w = *plan.window;
  const std::string hours = std::to_string(w.utc_hour) + " UTC (" + std::to_string(w.local_hour) +
                            " local standard time)";
  const std::string hours_zh = "UTC " + std::to_string(w.utc_hour) + " 時（地方標準時 " +
                               std::to_string(w.local_hour) + " 時）";
  const std::string window = std::to_string(w.begin) + " to " + std::to_string(w.end);
  const std::string window_zh = std::to_string(w.begin) + " 至 " + std::to_string(w.end);
  say("Morning sounding: the " + hours + " sounding, window " + window +
          " hours from sunrise (UAWINDOW)",
      "早晨探空：" + hours_zh + "的探空，時窗為日出前後 " + window_zh + " 小時（UAWINDOW）");
  if (!w.fits) {
    say("  On some days of the period that sounding lies beyond AERMET's window bounds: those "
        "days will have no convective mixing height",
        "  期間內有些日子該探空超出 AERMET 時窗的範圍，這些日子將沒有對流混合層高度");
  }
}

}  // namespace korvadelin::aermet
