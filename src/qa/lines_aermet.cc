// The words of korvadelin-aermet's console lines and refusals.
#include <array>

#include "qa/lines_tables.h"

namespace korvadelin::qa {
namespace {

using enum LineCode;

constexpr std::array kAermetLines{
    // Facts: limit (0 no period chosen, 1 from a day on, 2 up to a day, 3 between two days),
    // from, to.
    LineEntry{kPeriodWords, "{limit:| from {from} on| up to {to}| from {from} to {to}}",
              "{limit:|在 {from} 以後|在 {to} 以前|在 {from} 至 {to} 期間}"},
    // Facts: first, last.
    LineEntry{kPeriodSurfaceDays, "Period: {first} to {last}, the days of the surface data",
              "期間：{first} 至 {last}，即地面資料的日期"},
    LineEntry{kPeriodChosen,
              "Period: {first} to {last}, as --from/--to choose: surface hours of other days and "
              "soundings more than a day outside are not written",
              "期間：{first} 至 {last}，依 --from/--to "
              "選定：其他日期的地面小時與超出期間一天以上的探空不寫出"},
    LineEntry{kUpperAirWritten,
              "Upper air: {soundings} soundings, {levels} levels written to {file} ({missing} with "
              "a missing dew point)",
              "探空：{soundings} 筆探空、{levels} 層寫入 {file}（其中 {missing} 層露點缺值）"},
    // Facts: the levels left out by why, the sounding bounds (pressure, height) and the
    // temperatures kept (lowest, highest).
    LineEntry{kUpperAirLeftOut,
              "  Levels left out: {above} above {pressure} hPa or {height} m, {no_pressure} "
              "without a pressure, {no_height} without a height, {no_temperature} without a "
              "temperature within {lowest} to {highest} °C",
              "  略去的層：{above} 層高於 {pressure} hPa 或 {height} m，{no_pressure} "
              "層沒有氣壓，{no_height} 層沒有高度，{no_temperature} 層沒有 {lowest} 至 "
              "{highest} °C 內的溫度"},
    LineEntry{kUpperAirEnded,
              "  {ended} soundings end below {pressure} hPa and {height} m and are written as "
              "observed: {by_next} closed by the next observation time, {by_end} by the end of "
              "the file",
              "  {ended} 筆探空未達 {pressure} hPa 與 {height} m 即結束，依觀測原樣寫出："
              "{by_next} 筆由下一個觀測時間結束，{by_end} 筆由檔案結尾結束"},
    // Facts: n, top, listed (the first such soundings).
    LineEntry{kUpperAirShort,
              "  {n} soundings reach less than {top} m above their first level, too short for "
              "AERMET to extend to a mixing height: {listed}",
              "  {n} 筆探空頂端離第一層不到 {top} m，太短，AERMET 無法延伸以求混合層高度："
              "{listed}"},
    LineEntry{kSurfaceWritten,
              "Surface: {hours} hours written to {file} ({no_wind} without an observed wind, "
              "{no_sky} without sky cover, {no_precipitation} without precipitation: written as "
              "missing, never carried or taken as 0)",
              "地面：{hours} 小時寫入 {file}（{no_wind} 小時無觀測風、{no_sky} 小時無雲量、"
              "{no_precipitation} 小時無降水量：以缺值寫出，不沿用前值，也不當作 0）"},
    LineEntry{kSurfaceHour24Missing,
              "  {days} days whose hours end at 23: hour 24 written as missing, so that AERMET "
              "does not copy hour 23 into it",
              "  {days} 天的資料止於 23 時：第 24 時以缺值寫出，以免 AERMET 以第 23 時複製補上"},
    LineEntry{kSurfaceNoFill, "  No wind filled (--no-fill)", "  未補任何風（--no-fill）"},
    LineEntry{kSurfaceFilled,
              "  {filled} isolated missing winds filled by interpolation between the hours "
              "before and after (--no-fill fills none)",
              "  {filled} 小時孤立缺測的風以前後小時內插補值（--no-fill 則不補）"},
    // Facts: calms, north, kept and lowest (the lowest station pressure the converter writes).
    LineEntry{kSurfaceCalmsNorthPressures,
              "  {calms} calm hours written as calms (0.0 m/s), {north} winds from due north "
              "written as 360 degrees, not 0 (a calm to AERMET), {kept} station pressures below "
              "{lowest} hPa kept",
              "  {calms} 個靜風小時以靜風（0.0 m/s）寫出，{north} 小時正北風以 360 "
              "度寫出，而非 0（AERMET 視為靜風），{kept} 小時低於 {lowest} hPa "
              "的測站氣壓予以保留"},
    LineEntry{kAnemometerAssumed,
              "Anemometer height: assumed {height} m (AERMET's NWS_HGT WIND); give the station's "
              "own with --anemometer-height",
              "風速計高度：假設為 {height} 公尺（AERMET 的 NWS_HGT WIND）；請以 "
              "--anemometer-height 指定測站實際高度"},
    LineEntry{kAnemometerGiven, "Anemometer height: {height} m, as given (AERMET's NWS_HGT WIND)",
              "風速計高度：{height} 公尺，依指定（AERMET 的 NWS_HGT WIND）"},
    LineEntry{kAnemometerHigh, "  AERMET warns of an anemometer higher than {highest} m",
              "  風速計高於 {highest} 公尺，AERMET 會發出警告"},
    LineEntry{kWindowNone,
              "Morning sounding: no day of the period has a sunrise; AERMET's default selection "
              "is kept",
              "早晨探空：期間內沒有任何一天有日出，沿用 AERMET 的預設選擇"},
    // Facts: utc and local (the sounding's hour), begin and end (hours from sunrise).
    LineEntry{kWindowChosen,
              "Morning sounding: the {utc} UTC ({local} local standard time) sounding, window "
              "{begin} to {end} hours from sunrise (UAWINDOW)",
              "早晨探空：UTC {utc} 時（地方標準時 {local} 時）的探空，時窗為日出前後 {begin} 至 "
              "{end} 小時（UAWINDOW）"},
    LineEntry{kWindowBeyond,
              "  On some days of the period that sounding lies beyond AERMET's window bounds: "
              "those days will have no convective mixing height",
              "  期間內有些日子該探空超出 AERMET 時窗的範圍，這些日子將沒有對流混合層高度"},
};
static_assert(consecutive(kAermetLines));

}  // namespace

std::span<const LineEntry> aermet_lines() { return kAermetLines; }

}  // namespace korvadelin::qa
