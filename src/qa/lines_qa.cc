// The words of korvadelin-qa's summary notes and of its report's labels, headings and charts.
#include <array>

#include "qa/lines_tables.h"

namespace korvadelin::qa {
namespace {

using enum LineCode;

// An entry pairs a code with its English wording, then its Chinese one; both use the same fact
// names, so a renamed fact must change in both. In braces, a bare name stands for the fact, '#'
// precedes the singular and plural wordings, and ':' precedes choices numbered from 0: recognised
// 1 gives "recognises", sector 4 gives E or 東. The month list opens with an empty choice because
// months count from 1, so month 3 gives Mar. Entries must stand in LineCode order, so a new one
// goes in at its code's place; the array takes its size from the list.
constexpr std::array kQaLines{
    LineEntry{kNoteTimeZones,
              "The surface file's hours must be local standard time and the upper-air file's "
              "hours UTC.",
              "地面檔的時間須為當地標準時間，探空檔的時間須為世界標準時間 (UTC)。"},
    // Facts: height and pressure (the bounds the converter writes soundings up to).
    LineEntry{kNoteSoundingTop,
              "Soundings reach at most {height} m and {pressure} hPa, so a preprocessor that "
              "needs data up to 5000 m above ground extends them.",
              "探空資料最高只到 {height} 公尺與 {pressure} hPa；需要離地 5000 公尺資料的前處理器"
              "會自行向上延伸。"},
    LineEntry{kNoteNoSounding,
              "No sounding is written, so AERMET stage 1 (11059/16216) finds no surface pressure "
              "to recognise the upper-air file by.",
              "沒有寫出任何探空，AERMET 第一階段 (11059/16216) 找不到可辨識探空檔的地面氣壓。"},
    // Facts: pressure (hPa, in tenths), recognised (1: stage 1 recognises the file).
    LineEntry{kNoteFirstSounding,
              "The first sounding's surface pressure is {pressure} hPa, so AERMET stage 1 "
              "(11059/16216) {recognised:does not recognise|recognises} the upper-air file.",
              "第一筆探空的地面氣壓為 {pressure} hPa，AERMET 第一階段 (11059/16216) "
              "{recognised:無法|可以}辨識此探空檔。"},
    LineEntry{kNotePrecipitationUnit,
              "AERMET reads the precipitation item as hundredths of a millimetre and the "
              "converter writes value 14 x 1000, so value 14 must be in centimetres; "
              "korvadelin-aermet --precip-unit mm converts millimetres.",
              "AERMET 把降水項目讀成百分之一毫米，而轉換程式寫出第 14 個值乘以 1000，因此"
              "第 14 個值須以公分為單位；korvadelin-aermet --precip-unit mm 可轉換毫米。"},
    // Facts: n (hours), lowest (the smallest amount lost, in tenths), first (the first hour).
    LineEntry{kNotePrecipitationLost,
              "{n#hour has|hours have} precipitation of {lowest} or more (value 14), written as "
              "0, which AERMET takes as no rain: in centimetres that is not a real hourly amount, "
              "in millimetres the rain is lost; first {first}.",
              "{n} 小時的降水量（第 14 個值）達 {lowest} 以上，被寫成 0，AERMET 會當作沒有降水："
              "以公分計不是真實的時雨量，以毫米計則這些降水會遺失；第一處：{first}。"},
    LineEntry{kNoteReleaseFiles,
              "Judged for AERMET {release}, which reads neither of the converter's files as they "
              "are: korvadelin-aermet writes the files it reads from the same inputs.",
              "依 AERMET {release} 判定；此版本無法直接讀取轉換程式的兩個輸出檔，請用 "
              "korvadelin-aermet 從相同的輸入檔產生它可讀取的檔案。"},
    // Facts: letter (the one the converter ends every surface line 2 with).
    LineEntry{kNoteAsosLetter,
              "Every hour carries the letter \"{letter}\", so AERMET stage 3 adds 0.26 m/s to "
              "wind speeds unless ASOS adjustment is switched off.",
              "每小時都帶有字母「{letter}」，因此除非關閉 ASOS 調整，AERMET 第三階段會在風速加上 "
              "0.26 m/s。"},
    LineEntry{kNoteSurfaceHeight,
              "A surface height of 0 or below is written as missing and AERMET then drops the "
              "surface level: {n#sounding has|soundings have} a missing surface height.",
              "地面高度為 0 或以下時寫成缺值，AERMET 隨即捨棄該地面層：共有 {n} "
              "筆探空的地面高度為缺值。"},
    LineEntry{kSummaryNote, "note: {text}", "註: {text}"},
    // Facts: head (the severity and code), text (the reason's words in the line's language).
    LineEntry{kSummaryReason, "reason: {head}{text}", "理由: {head}{text}"},

    LineEntry{kReportTitle, "korvadelin-qa report", "品質報告"},
    LineEntry{kReportHeading, "korvadelin-qa: quality report", "品質報告"},
    LineEntry{kSurfaceFileLabel, "Surface file", "地面檔"},
    LineEntry{kUpperAirFileLabel, "Upper-air file", "探空檔"},
    LineEntry{kResultLabel, "Result", "結果"},
    LineEntry{kNotesHeading, "Downstream notes", "下游注意事項"},
    LineEntry{kSummaryHeading, "Summary", "摘要"},
    LineEntry{kFactHeading, "Fact", "項目"},
    LineEntry{kValueHeading, "Value", "數值"},
    LineEntry{kCalendarHeading, "Completeness calendar", "資料完整度日曆"},
    LineEntry{kNoValidDate, "No hour with a valid date", "沒有日期有效的小時。"},
    LineEntry{kWindHeading, "Wind", "風"},
    LineEntry{kSeriesHeading, "Time series", "時間序列"},
    LineEntry{kSoundingsHeading, "First soundings", "前幾筆探空"},
    LineEntry{kSoundingsLegend,
              "Temperature and dew point of each written level against its height.",
              "各層溫度與露點對高度。"},
    LineEntry{kNoSoundingWritten, "No sounding written", "沒有寫出探空。"},

    LineEntry{kRoseCaption, "Wind rose", "風花圖"},
    LineEntry{kRoseHours, "hours with a valid wind or a calm", "有效風或靜風的小時數"},
    LineEntry{kRoseNoWind, "No valid wind hours", "無有效風資料"},
    LineEntry{kRoseCalm, "Calm", "靜風"},
    LineEntry{kRoseRing, "Ring: share of hours", "環：小時百分比"},
    LineEntry{kRoseLegend,
              "Direction the wind blows from, 16 sectors of 22.5°; calms (speed read as 0.0) "
              "counted in the centre.",
              "風向為風的來向，16 個方位各 22.5°；靜風計於中心。"},
    // Facts: sector (0 north, clockwise); only the four cardinal points have a Chinese name.
    LineEntry{kRoseSector, "{sector:N|NNE|NE|ENE|E|ESE|SE|SSE|S|SSW|SW|WSW|W|WNW|NW|NNW}",
              "{sector:北||||東||||南||||西||||}"},
    LineEntry{kWindSpeed, "Wind speed", "風速"},
    LineEntry{kDryBulbTemperature, "Dry-bulb temperature", "乾球溫度"},
    LineEntry{kTemperature, "Temperature", "溫度"},
    LineEntry{kStationPressure, "Station pressure", "測站氣壓"},
    LineEntry{kPressure, "Pressure", "氣壓"},
    LineEntry{kSeriesMissingHours, "missing hours", "缺測小時"},
    LineEntry{kSeriesTime, "Time", "時間"},
    LineEntry{kSeriesDateAndHour, "date and hour", "日期與時"},
    LineEntry{kSeriesCalmHours, "{n#calm hour|calm hours}", "{n} 個靜風小時"},
    LineEntry{kSeriesNoValues, "No valid values", "無有效值"},
    // Facts: width (the hours each point stands for).
    LineEntry{kSeriesMeanOfHours,
              "Each point is the mean of {width} hours; the band spans their lowest and highest "
              "value.",
              "每點為 {width} 小時的平均，色帶為其最低至最高值。"},
    LineEntry{kSeriesCalmKey,
              "Open rings: calm hours (speed read as 0.0), plotted as 0 m/s; the converter writes "
              "the previous hour's speed for them.",
              "空心圓：靜風小時（風速為 0.0），以 0 m/s 繪出；轉換程式為其寫入前一小時的風速。"},
    LineEntry{kSeriesGrey, "Grey: hours missing from the file", "灰色：檔案中缺少的小時"},
    LineEntry{kSeriesBreaks, "Breaks: no valid value", "斷線：無有效值"},
    LineEntry{kCalendarLegend,
              "One cell per day, coloured by the share of its hours (within the period of the "
              "file) with a valid temperature, wind speed and wind direction. A day holds its "
              "hours 01 to 24: hour 24 belongs to the day it ends, and an hour written as 00 is "
              "hour 24 of the day before; the quarters count them the same way.",
              "每格一日，顏色表示該日溫度、風速、風向皆有效的小時比例。每日含 01 至 24 時：第 24 "
              "時屬於它結束的那一日，寫成 00 時的小時即前一日的第 24 時；各季的統計也如此計算。"},
    LineEntry{kCalendarOutside, "outside the period", "期間外"},
    LineEntry{kCalendarDayOfMonth, "Day of the month", "日"},
    // Facts: month (1 to 12).
    LineEntry{kCalendarMonth, "{month:|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec}",
              "{month:|1月|2月|3月|4月|5月|6月|7月|8月|9月|10月|11月|12月}"},
    LineEntry{kCalendarRows, "Rows: month", "列：月"},
    LineEntry{kHeight, "Height", "高度"},
    LineEntry{kDewPoint, "Dew point", "露點"},
};
// Compilation stops here when an entry is left out between two others, repeated or out of order,
// because the id at index k must equal the first id plus k. Without kNoteNoSounding, for example,
// kNoteFirstSounding would move to index 2 while its code is still the first code plus 3, and the
// comparison fails. The count starts from the table's own first entry, so a code left off at
// either end goes unnoticed here, and so does a wording placed under the wrong code. The check can
// run at compile time because the array is constexpr.
static_assert(consecutive(kQaLines));

}  // namespace

// The span is a view of the array, not a copy. It stays valid for the whole run because kQaLines
// has static storage, so a caller may keep it. The array itself is in the unnamed namespace, which
// makes this function the way other source files reach it, and the span carries the length, so
// adding a line needs no change here. As the codes are consecutive, the entry for a code lies at
// that code minus the code of the first entry.
std::span<const LineEntry> qa_lines() { return kQaLines; }

}  // namespace korvadelin::qa
