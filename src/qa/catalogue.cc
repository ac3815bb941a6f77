/*
 * Holds the wording and severity of the report's reasons in one compile-time table, in English and
 * Chinese. A caller passes a ReasonCode to catalogue_entry, which uses it directly as an index, or
 * walks the whole table through catalogue(). The texts are templates: names in braces stand for
 * facts that belong to the reason, listed in the Facts comments. Wording that the surface and
 * upper-air files share is written once as a Words constant and put into both rows by entry(). Row
 * order therefore matters as much as content, and a check at compile time enforces it.
 */
#include "qa/catalogue.h"

#include <array>

namespace korvadelin::qa {
namespace {

using enum ReasonCode;
using enum Severity;

// Gives a name to the bare true that ends some rows. It marks reasons that come from how the
// converter groups levels into soundings: a sounding left open, none written, observation times
// run together, too few levels, and one open at the end of the file. Their texts set that against
// what korvadelin-aermet does with the same levels. Rows without it, including those built by
// entry(), leave that last member at its default.
constexpr bool kConverterAssembly = true;

// The words of the shape reasons, which both inputs share but for blank lines; their facts:
// input (0 surface, 1 upper-air), n, line (the first line of the kind, 0 for none), width,
// format (0 CSV, 1 TSV) and trailing (1 for a single blank line, the last).
struct Words {
  std::string_view english;
  // The same statement built on the same facts, so a fact renamed or dropped in one language has
  // to change in the other too. Chinese needs no plural forms, so it writes a plain {n} where the
  // English has {n#...}.
  std::string_view chinese;
};
constexpr Words kByteOrderMark{
    "the {input:surface|upper-air} file begins with a UTF-8 byte-order mark: its 3 bytes are read "
    "as columns 1-3 of line 1 and shift that line's values; save the file without it",
    "{input:地面|探空}檔開頭有 UTF-8 位元組順序標記（BOM）：這 3 個位元組會被當成第 1 行的第 "
    "1-3 欄，使該行數值錯位；請存成不含 BOM 的檔案"};
constexpr Words kSeparated{
    "the {input:surface|upper-air} file looks like a {format:CSV|TSV} export ({n#line has|lines "
    "have} commas, semicolons or tabs in the numeric columns{line:|, first at line {line}}); the "
    "converter reads fixed columns, so these values shift or stop the run",
    "{input:地面|探空}檔看起來是 {format:CSV|TSV} 匯出檔（{n} "
    "行的數值欄位中有逗號、分號或定位字元{line:|，第一處在第 {line} "
    "行}）；轉換程式依固定欄位讀取，這些數值會錯位或使執行停止"};
// Covers two cases with different results under one count: a lone CR cuts the record short at that
// point, while another control byte stops the run. The text names both, since the facts do not
// tell which was found.
constexpr Words kControl{
    "the {input:surface|upper-air} file: {n#line holds|lines hold} a lone CR or another control "
    "byte in the layout's columns{line:|, first at line {line}}; a lone CR ends the record there, "
    "other control bytes stop the run",
    "{input:地面|探空}檔：{n} 行在格式欄位中有單獨的 CR 或其他控制字元{line:|，第一處在第 "
    "{line} 行}；單獨的 CR 會在該處結束記錄，其他控制字元會使執行停止"};
// A failure for both inputs, because a missing field does not stop the reading: it becomes 0,
// which can pass for a real value such as 0 °C. The width fact is the layout's full width, not the
// length of the line found.
constexpr Words kShortLines{
    "the {input:surface|upper-air} file: {n#line is|lines are} shorter than the layout's {width} "
    "columns{line:|, first at line {line}}; the missing fields are read as 0",
    "{input:地面|探空}檔：{n} 行短於格式的 {width} 欄{line:|，第一處在第 {line} "
    "行}；缺少的欄位會被讀成 0"};
// A warning for both inputs, unlike the shapes above: the text asks the user to check the columns
// and does not claim that a value was read wrongly.
constexpr Words kMisaligned{
    "the {input:surface|upper-air} file: {n#line has|lines have} a number that does not end at "
    "the last column of its field{line:|, first at line {line}}; check that the columns line up",
    "{input:地面|探空}檔：{n} 行有數字沒有對齊欄位的最後一欄{line:|，第一處在第 {line} "
    "行}；請檢查欄位是否對齊"};
// The counterpart of kShortLines, with the same facts but only a warning: what lies beyond the
// layout is left unread, so the fields inside it keep their values.
constexpr Words kLongLines{
    "the {input:surface|upper-air} file: {n#line is|lines are} longer than the layout's {width} "
    "columns{line:|, first at line {line}}; the columns beyond it are not read",
    "{input:地面|探空}檔：{n} 行長於格式的 {width} 欄{line:|，第一處在第 {line} "
    "行}；超出的欄位不會被讀取"};

// Builds the row of a shape reason from shared words; code and severity stay with the row. Blank
// lines do not use it, because their effect differs by input: a surface file gains an hour of
// zeros, a failure, while an upper-air file gains a level of zeros that closes an open sounding, a
// warning.
constexpr CatalogueEntry entry(ReasonCode id, std::string_view code, Severity severity,
                               const Words& words) {
  // Filled by position, so the order here has to follow the member order of CatalogueEntry. The
  // two texts are both string views, and swapping them would still compile.
  return {id, code, severity, words.english, words.chinese};
}

// One row for each ReasonCode, in the order of the enumeration; a new reason needs its row at the
// matching place. The printed code is not a unique key: UA-FSL-VARIANT stands in two rows, a
// failure for the release in use and a warning for older ones, so look rows up by id. Some facts
// are whole numbers in tenths, as the Facts comments say: a share of 875 means 87.5 %. A fact
// named in a template has to be supplied by whoever reports that reason.
constexpr std::array<CatalogueEntry, kReasonCodeCount> kCatalogue{{
    // Facts: arg (0 latitude, 1 longitude, 2 elevation), typed, message, used, meant, cut (1: the
    // text is longer than the converter reads), fits (1: the form to type fits), type, bound.
    {kStationNotNumber, "ST-NOT-NUMBER", kFail,
     "the {arg:latitude|longitude|elevation} argument '{typed}' is not a number: the converter "
     "stops with \"{message}\"",
     "測站{arg:緯度|經度|高度}參數 '{typed}' 不是數字：轉換程式會停止並顯示 \"{message}\""},
    {kStationChanged, "ST-CHANGED", kFail,
     "the {arg:latitude|longitude|elevation} argument '{typed}' is read as {used}, not {meant} "
     "({cut:a number without a decimal point has implied decimals|only its first 10 characters "
     "are read}); {fits:round it to 10 characters|type '{type}'}",
     "測站{arg:緯度|經度|高度}參數 '{typed}' 會被讀成 {used}，而不是 "
     "{meant}（{cut:沒有小數點的數字會加上隱含小數位|只讀前 10 個字元}）；{fits:"
     "請四捨五入到 10 個字元以內|請輸入 '{type}'}"},
    {kStationRange, "ST-RANGE", kFail,
     "the {arg:latitude|longitude|elevation} {used} is outside -{bound} to {bound} degrees",
     "測站{arg:緯度|經度|高度} {used} 超出 -{bound} 至 {bound} 度"},

    entry(kSurfaceByteOrderMark, "SF-BOM", kFail, kByteOrderMark),
    entry(kSurfaceSeparated, "SF-SEPARATED", kFail, kSeparated),
    entry(kSurfaceControl, "SF-CONTROL", kFail, kControl),
    entry(kSurfaceShortLines, "SF-SHORT-LINES", kFail, kShortLines),
    {kSurfaceBlankLines, "SF-BLANK-LINES", kFail,
     "the {input:surface|upper-air} file: {n#blank line is|blank lines are} read as an hour of "
     "zeros{trailing:{line:|, first at line {line}}| (a trailing blank line)}, written dated "
     "**000000 with 0 °C and the carried wind; delete it",
     "{input:地面|探空}檔：{n} 個空白行會被讀成全為 0 的一小時{trailing:{line:|，第一處在第 "
     "{line} 行}|（檔尾的空白行）}，輸出日期為 **000000、溫度 0 °C 並沿用前一小時的風；請刪除"},
    entry(kSurfaceMisaligned, "SF-MISALIGNED", kWarn, kMisaligned),
    entry(kSurfaceLongLines, "SF-LONG-LINES", kWarn, kLongLines),
    entry(kUpperAirByteOrderMark, "UA-BOM", kFail, kByteOrderMark),
    entry(kUpperAirSeparated, "UA-SEPARATED", kFail, kSeparated),
    entry(kUpperAirControl, "UA-CONTROL", kFail, kControl),
    entry(kUpperAirShortLines, "UA-SHORT-LINES", kFail, kShortLines),
    {kUpperAirBlankLines, "UA-BLANK-LINES", kWarn,
     "the {input:surface|upper-air} file: {n#blank line is|blank lines are} read as a level of "
     "zeros{trailing:{line:|, first at line {line}}| (a trailing blank line)}, which closes an "
     "open sounding (its block then carries station number 0)",
     "{input:地面|探空}檔：{n} 個空白行會被讀成全為 0 的一層{trailing:{line:|，第一處在第 "
     "{line} 行}|（檔尾的空白行）}，會結束尚未結束的探空（該區塊的測站編號變成 0）"},
    entry(kUpperAirMisaligned, "UA-MISALIGNED", kWarn, kMisaligned),
    entry(kUpperAirLongLines, "UA-LONG-LINES", kWarn, kLongLines),

    // Facts: records (0: none read).
    {kSurfaceNoHours, "SF-NO-HOURS", kFail,
     "the surface file has no usable data: no hour {records:was read|has a valid date}",
     "地面檔沒有可用資料：沒有{records:讀到任何一小時|任何一小時的日期有效}"},
    // Facts: quarter, item (0 temperature, 1 wind speed, 2 wind direction), share (tenths of a
    // percent), bound (percent).
    {kSurfaceIncomplete, "SF-INCOMPLETE", kFail,
     "surface {quarter} valid {item:temperature|wind speed|wind direction} {share} % is below "
     "{bound} %",
     "地面 {quarter} 有效{item:溫度|風速|風向} {share} % 低於 {bound} %"},
    {kSurfaceEmptyQuarter, "SF-EMPTY-QUARTER", kFail,
     "surface {n#quarter has|quarters have} no hour", "地面有 {n} 季沒有任何一小時"},
    // Facts: n and the first such hour: when, record, value and other (tenths).
    {kSurfaceImpossibleTemperature, "SF-IMPOSSIBLE-TEMPERATURE", kFail,
     "surface {n#hour has|hours have} a dry-bulb temperature outside -90 to 60 °C, written as "
     "valid; first {when} (record {record}, {value} °C)",
     "地面有 {n} 小時乾球溫度超出 -90 至 60 °C，卻被當作有效值寫出；第一處：{when} (record "
     "{record}, {value} °C)"},
    {kSurfaceImpossibleWetBulb, "SF-IMPOSSIBLE-WET-BULB", kFail,
     "surface {n#hour has|hours have} a wet-bulb temperature outside -90 to 60 °C, written as "
     "valid; first {when} (record {record}, {value} °C)",
     "地面有 {n} 小時濕球溫度超出 -90 至 60 °C，卻被當作有效值寫出；第一處：{when} (record "
     "{record}, {value} °C)"},
    {kSurfaceImpossibleDewPoint, "SF-IMPOSSIBLE-DEW-POINT", kFail,
     "surface {n#hour has|hours have} a dew point outside -90 to 60 °C, written as "
     "valid; first {when} (record {record}, {value} °C)",
     "地面有 {n} 小時露點超出 -90 至 60 °C，卻被當作有效值寫出；第一處：{when} (record {record}, "
     "{value} °C)"},
    {kSurfaceDewAboveTemperature, "SF-DEW-ABOVE-TEMPERATURE", kFail,
     "surface {n#hour has|hours have} a dew point more than 1.0 °C above the dry-bulb "
     "temperature, written as valid; first {when} (record {record}, dew point {value} °C above "
     "{other} °C)",
     "地面有 {n} 小時露點比乾球溫度高出 1.0 °C 以上，卻被當作有效值寫出；第一處：{when} (record "
     "{record}, dew point {value} °C above {other} °C)"},
    {kSurfaceStationAboveSeaLevel, "SF-STATION-ABOVE-SEA-LEVEL", kWarn,
     "surface {n#hour has|hours have} a station pressure more than 3.0 hPa above the sea-level "
     "pressure, written as valid; first {when} (record {record}, station {value} hPa, sea level "
     "{other} hPa)",
     "地面有 {n} 小時測站氣壓比海平面氣壓高出 3.0 hPa 以上，卻被當作有效值寫出；第一處：{when} "
     "(record {record}, station {value} hPa, sea level {other} hPa)"},
    {kSurfacePressureElevation, "SF-PRESSURE-ELEVATION", kWarn,
     "surface {n#hour has|hours have} a station pressure more than 15.0 hPa from what the "
     "sea-level pressure gives at the station elevation, written as "
     "valid; first {when} (record {record}, station {value} hPa, expected about {other} hPa)",
     "地面有 {n} 小時測站氣壓與由海平面氣壓及測站高度推得的值相差 15.0 hPa "
     "以上，卻被當作有效值寫出；第一處：{when} (record {record}, station {value} hPa, expected "
     "about {other} hPa)"},
    {kSurfaceGaps, "SF-GAPS", kWarn, "surface {n#gap|gaps} ({missing#missing hour|missing hours})",
     "地面有 {n} 個缺口（缺 {missing} 小時）"},
    {kSurfaceDuplicateHours, "SF-DUPLICATE-HOURS", kWarn,
     "surface {n#duplicate hour|duplicate hours} (an identical copy of the record before it)",
     "地面有 {n} 個重複的小時（與前一筆記錄完全相同）"},
    // Facts: n, listed (the first such hours, each with the lines of both records in brackets).
    {kSurfaceConflictingHours, "SF-CONFLICTING-HOURS", kFail,
     "surface {n#hour is|hours are} given by two different records in a row, and AERMET keeps "
     "only the later, so an observed hour is lost or misplaced; first {listed} (the lines of both "
     "records in brackets)",
     "地面有 {n} 小時由連續兩筆內容不同的記錄給出，AERMET 只保留後一筆，因此有觀測小時遺失或錯置；"
     "第一處：{listed}（括號內為兩筆記錄的行號）"},
    {kSurfaceBackwardHours, "SF-BACKWARD-HOURS", kWarn, "surface {n#backward hour|backward hours}",
     "地面有 {n} 個時間倒退的小時"},
    {kSurfaceBadDates, "SF-BAD-DATES", kWarn,
     "surface {n#hour|hours} with an invalid or unwritable date",
     "地面有 {n} 小時的日期無效或無法寫出"},
    {kSurfaceHours0023, "SF-HOURS-00-23", kWarn,
     "surface hours are numbered 00-23; AERMET counts 01-24 and takes an hour 00 as hour 24 of the "
     "day before, so check that hour 00 is the hour ending at midnight",
     "地面小時編號為 00-23；AERMET 以 01-24 計時，並把 00 時當作前一天的 24 "
     "時，請確認 00 時是到午夜為止的那一小時"},
    {kSurfaceHoursMixed, "SF-HOURS-MIXED", kWarn,
     "surface hours are numbered both 00 and 24; AERMET counts 01-24 and takes an hour 00 as hour "
     "24 of the day before, so check that hour 00 is the hour ending at midnight",
     "地面小時編號為同時有 00 與 24；AERMET 以 01-24 計時，並把 00 時當作前一天的 24 "
     "時，請確認 00 時是到午夜為止的那一小時"},
    // Facts: peak (hour of the day, 0 to 23), shift (hours to add, signed), range (tenths of °C),
    // days, zone (1: the UTC offset the run declares is known), offset and labelled (signed
    // hours: the declared offset, and the one the labels then seem to be in).
    {kSurfaceHoursNotLocal, "SF-HOURS-NOT-LOCAL", kWarn,
     "surface hours do not look like local standard time: the mean temperature by hour of the "
     "day (over {days} days, range {range} °C) peaks at hour {peak}, far from the afternoon; "
     "adding {shift} hours would put the peak at 14{zone:| (with --utc-offset {offset} the hours "
     "look labelled in UTC{labelled})}",
     "地面小時看起來不是地方標準時：各小時的平均溫度（{days} 天，變幅 {range} °C）在 {peak} "
     "時最高，遠離午後；加上 {shift} 小時才會使最高溫落在 14 時{zone:|（以 --utc-offset {offset} "
     "而言，這些小時看起來是以 UTC{labelled} 標示）}"},
    {kSurfaceCalmCarried, "SF-CALM-CARRIED", kWarn,
     "surface {n#calm hour (speed 0.0) reaches|calm hours (speed 0.0) reach} AERMET 11059 and "
     "16216 with the previous hour's wind speed from the converter's file (korvadelin-aermet "
     "writes them as calms)",
     "地面有 {n} 個靜風小時（風速 0.0）在轉換程式的輸出檔中帶著前一小時的風速進入 AERMET "
     "11059 與 16216（korvadelin-aermet 會把它們寫成靜風）"},
    {kSurfaceNorthAsCalm, "SF-NORTH-AS-CALM", kWarn,
     "surface {n#hour with a wind from 0-9.9° is|hours with a wind from 0-9.9° are} written with "
     "direction 0, which AERMET 11059 and 16216 read as calm (korvadelin-aermet writes them as "
     "360°)",
     "地面有 {n} 小時的風向在 0-9.9° 之間，轉換程式寫出的風向為 0，AERMET 11059 與 16216 "
     "會讀成靜風（korvadelin-aermet 會寫成 360°）"},
    // Facts: n, lowest (tenths of a hectopascal), when, line (0: not known), read.
    {kSurfacePressureBelowRange, "SF-PRESSURE-BELOW-RANGE", kWarn,
     "surface {n#hour has|hours have} a station pressure below the converter's range but not "
     "below {lowest} hPa, as at a high station: the converter's file writes it as missing and "
     "AERMET 11059 and 16216 then use a sea-level figure (korvadelin-aermet carries the station "
     "pressure); first {when}{line:| at line {line}}: {read}",
     "地面有 {n} 小時的測站氣壓低於轉換程式的範圍但不低於 {lowest} hPa（如高山測站）："
     "轉換程式的輸出檔把它寫成缺值，AERMET 11059 與 16216 "
     "隨即改用海平面的數值（korvadelin-aermet 會保留測站氣壓）；第一處：{when}{line:| at line "
     "{line}}: {read}"},
    {kSurfaceCarriedRun, "SF-CARRIED-RUN", kWarn,
     "surface wind carried over {run} hours in a row (more than {limit})",
     "地面風連續沿用 {run} 小時（超過 {limit} 小時）"},
    {kSurfaceBound, "SF-BOUND", kWarn, "surface input goes on after the {bound}-record bound",
     "地面輸入超過 {bound} 筆記錄的上限，其後的資料不會轉換"},

    // Facts: levels, first, last, mixed (1: the levels carry more than one date and hour).
    {kUpperAirNotClosed, "UA-NOT-CLOSED", kFail,
     "the upper-air file has no usable data: no level above 5000 m or below 500 hPa closes a "
     "sounding, so {levels#level|levels} of {first}{mixed:| to {last}} stay one open sounding "
     "that is not written; keep the upper levels of each ascent in the file (korvadelin-aermet "
     "ends each sounding with its observation time and writes it)",
     "探空檔沒有可用資料：沒有任何高於 5000 m 或低於 500 hPa 的層結束探空，所以 {first}{mixed:| "
     "to {last}} 的 {levels} 層成為一個未結束、不會寫出的探空；請保留每次探空的上層資料"
     "（korvadelin-aermet 會在每個觀測時間結束時結束該探空並寫出）",
     kConverterAssembly},
    {kUpperAirNoSoundings, "UA-NO-SOUNDINGS", kFail,
     "the upper-air file has no usable data: no sounding is written (korvadelin-aermet writes "
     "every observation time that has a level with a pressure, height and temperature)",
     "探空檔沒有可用資料：沒有寫出任何探空（korvadelin-aermet 會寫出每個含有具氣壓、高度與溫度之層"
     "的觀測時間）",
     kConverterAssembly},
    // Facts: n and the first such block: sounding, line, first, last, levels.
    {kUpperAirMixedTimes, "UA-MIXED-TIMES", kFail,
     "upper-air {n#block holds|blocks hold} levels of more than one observation time, soundings "
     "run together because no level closed them: sounding {sounding} from line {line}: {first} to "
     "{last}, {levels} levels (korvadelin-aermet writes each observation time as a sounding of its "
     "own)",
     "探空有 {n} 個區塊含有不只一個觀測時間的層，因為沒有層結束探空而連在一起：sounding "
     "{sounding} from line {line}: {first} to {last}, {levels} levels"
     "（korvadelin-aermet 會把每個觀測時間寫成各自的探空）",
     kConverterAssembly},
    // Facts: release, missing (1: written as the missing code), pressure (tenths of a
    // hectopascal), message (AERMET's own).
    {kUpperAirFslRefused, "UA-FSL-VARIANT", kFail,
     "AERMET {release} stops at stage 1 on the first sounding's surface pressure "
     "{missing:{pressure} "
     "hPa|written as missing (99999)}: \"{message}\"",
     "AERMET {release} 在第一階段因第一個探空的地面氣壓 {missing:{pressure} hPa|written as "
     "missing (99999)} 而停止：\"{message}\""},
    {kUpperAirFslOlder, "UA-FSL-VARIANT", kWarn,
     "the first sounding's surface pressure {missing:{pressure} hPa|written as missing (99999)} "
     "would stop AERMET 11059 and 16216 at stage 1: \"{message}\"",
     "第一個探空的地面氣壓 {missing:{pressure} hPa|written as missing (99999)} 會使 AERMET "
     "11059 與 16216 在第一階段停止：\"{message}\""},
    {kUpperAirShortSoundings, "UA-SHORT-SOUNDINGS", kWarn,
     "upper-air {n#sounding|soundings} with fewer than {bound} levels (korvadelin-aermet keeps "
     "the levels left out for their dew point and names the soundings too short for AERMET to "
     "extend)",
     "探空有 {n} 個探空少於 {bound} 層（korvadelin-aermet 會保留因露點無效而略去的層，並列出"
     "太短而 AERMET 無法延伸的探空）",
     kConverterAssembly},
    {kUpperAirNonMonotonic, "UA-NON-MONOTONIC", kWarn,
     "upper-air {n#sounding|soundings} whose pressure does not fall with height",
     "探空有 {n} 個探空的氣壓沒有隨高度遞減"},
    {kUpperAirBadDates, "UA-BAD-DATES", kWarn, "upper-air {n#record|records} with an invalid date",
     "探空有 {n} 筆記錄的日期無效"},
    {kUpperAirOpenAtEnd, "UA-OPEN-AT-END", kWarn,
     "upper-air sounding open at the end of the file is not written (korvadelin-aermet writes "
     "it)",
     "探空檔結尾尚未結束的探空不會寫出（korvadelin-aermet 會寫出）", kConverterAssembly},
    {kUpperAirBound, "UA-BOUND", kWarn, "upper-air input goes on after the {bound}-record bound",
     "探空輸入超過 {bound} 筆記錄的上限，其後的資料不會轉換"},

    // Facts: surface_first, surface_last, upper_air_first, upper_air_last.
    {kNoOverlap, "XF-NO-OVERLAP", kFail,
     "the surface and upper-air periods do not overlap (surface {surface_first} to "
     "{surface_last}, upper air {upper_air_first} to {upper_air_last}), so AERMET has no sounding "
     "for any surface hour",
     "地面與探空資料的期間沒有重疊（地面 {surface_first} 至 {surface_last}，探空 "
     "{upper_air_first} 至 {upper_air_last}），AERMET 沒有任何地面小時可用的探空"},
}};

// Entry k stands for ReasonCode k, so that an entry is found by its code without a search.
constexpr bool in_code_order() {
  // Runs at compile time over the whole table, so the check costs nothing when the program runs.
  for (std::size_t k = 0; k < kCatalogue.size(); ++k) {
    // If rows 3 and 4 were swapped, k = 3 would meet id 4 and the check would fail there.
    if (static_cast<std::size_t>(kCatalogue[k].id) != k) return false;
  }
  return true;
}
// Stops the build when a row is out of place. Without it a swapped pair would still compile, and
// catalogue_entry would return another reason's text and severity. Passing also proves that the
// ids run from 0 without gaps or repeats.
static_assert(in_code_order());

}  // namespace

// Takes constant time and copies nothing; the reference points into the static table and stays
// valid for the whole run.
const CatalogueEntry& catalogue_entry(ReasonCode id) {
  // The index is not range-checked, so `id` has to be one of the enumerators that have a row, not
  // a number cast to ReasonCode from elsewhere.
  return kCatalogue[static_cast<std::size_t>(id)];
}

// A view of the static table in ReasonCode order, so position k in the span is the entry for code
// k. It owns nothing and can be kept as long as the program runs.
std::span<const CatalogueEntry> catalogue() { return kCatalogue; }

}  // namespace korvadelin::qa
