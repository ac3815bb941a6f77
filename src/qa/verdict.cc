#include "qa/verdict.h"

#include <algorithm>
#include <string>

#include "qa/thresholds.h"
#include "qa/wording.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::qa {
namespace {

// Both periods are compared on one clock although the surface hours are local and the upper-air
// hours UTC: a day of slack covers every time zone.
constexpr std::int64_t kZoneSlackHours = 24;

// A written pressure in hectopascals, or what its code says.
std::string pressure_text(std::int32_t tenths_of_hpa) {
  if (tenths_of_hpa == kInvalidLevelValue) return "written as missing (99999)";
  return tenths(tenths_of_hpa) + " hPa";
}

std::string first_line(const std::vector<ShapeLine>& lines) {
  return lines.empty() ? "" : ", first at line " + std::to_string(lines.front().line);
}

std::string first_line_zh(const std::vector<ShapeLine>& lines) {
  return lines.empty() ? "" : "，第一處在第 " + std::to_string(lines.front().line) + " 行";
}

// One input's names in both languages and the prefix of its codes.
struct Input {
  const char* english;  // "surface"
  const char* chinese;  // "地面"
  const char* code;     // "SF"
  bool lines_are_hours;
};
constexpr Input kSurfaceInput{"surface", "地面", "SF", true};
constexpr Input kUpperAirInput{"upper-air", "探空", "UA", false};

std::string code(const Input& input, const char* name) { return std::string(input.code) + name; }

void shape_reasons(const Input& in, const ShapeStats& shape, ReasonList& out) {
  const std::string file = std::string("the ") + in.english + " file";
  const std::string file_zh = std::string(in.chinese) + "檔";
  if (shape.byte_order_mark) {
    out.fail(code(in, "-BOM"),
             file +
                 " begins with a UTF-8 byte-order mark: its 3 bytes are read as columns 1-3 of "
                 "line 1 and shift that line's values; save the file without it",
             file_zh +
                 "開頭有 UTF-8 位元組順序標記（BOM）：這 3 個位元組會被當成第 1 行的第 1-3 "
                 "欄，使該行數值錯位；請存成不含 BOM 的檔案");
  }
  if (const std::int64_t n = shape.count(ShapeKind::kSeparator); n > 0) {
    const bool tabs = shape.tabs > shape.commas + shape.semicolons;
    const std::string kind = tabs ? "TSV" : "CSV";
    const auto& lines = shape.lines_of(ShapeKind::kSeparator);
    out.fail(code(in, "-SEPARATED"),
             file + " looks like a " + kind + " export (" + count_of(n, "line has", "lines have") +
                 " commas, semicolons or tabs in the numeric columns" + first_line(lines) +
                 "); the converter reads fixed columns, so these values shift or stop the run",
             file_zh + "看起來是 " + kind + " 匯出檔（" + std::to_string(n) +
                 " 行的數值欄位中有逗號、分號或定位字元" + first_line_zh(lines) +
                 "）；轉換程式依固定欄位讀取，這些數值會錯位或使執行停止");
  }
  if (const std::int64_t n = shape.count(ShapeKind::kControl); n > 0) {
    const auto& lines = shape.lines_of(ShapeKind::kControl);
    out.fail(code(in, "-CONTROL"),
             file + ": " + count_of(n, "line holds", "lines hold") +
                 " a lone CR or another control byte in the layout's columns" + first_line(lines) +
                 "; a lone CR ends the record there, other control bytes stop the run",
             file_zh + "：" + std::to_string(n) + " 行在格式欄位中有單獨的 CR 或其他控制字元" +
                 first_line_zh(lines) + "；單獨的 CR 會在該處結束記錄，其他控制字元會使執行停止");
  }
  if (const std::int64_t n = shape.count(ShapeKind::kShort); n > 0) {
    const auto& lines = shape.lines_of(ShapeKind::kShort);
    out.fail(code(in, "-SHORT-LINES"),
             file + ": " + count_of(n, "line is", "lines are") + " shorter than the layout's " +
                 std::to_string(shape.width) + " columns" + first_line(lines) +
                 "; the missing fields are read as 0",
             file_zh + "：" + std::to_string(n) + " 行短於格式的 " + std::to_string(shape.width) +
                 " 欄" + first_line_zh(lines) + "；缺少的欄位會被讀成 0");
  }
  if (const std::int64_t n = shape.count(ShapeKind::kBlank); n > 0) {
    const auto& lines = shape.lines_of(ShapeKind::kBlank);
    const std::string where =
        shape.last_line_blank && n == 1 ? " (a trailing blank line)" : first_line(lines);
    const std::string where_zh =
        shape.last_line_blank && n == 1 ? "（檔尾的空白行）" : first_line_zh(lines);
    if (in.lines_are_hours) {
      out.fail(code(in, "-BLANK-LINES"),
               file + ": " + count_of(n, "blank line is", "blank lines are") +
                   " read as an hour of zeros" + where +
                   ", written dated **000000 with 0 °C and the carried wind; delete it",
               file_zh + "：" + std::to_string(n) + " 個空白行會被讀成全為 0 的一小時" + where_zh +
                   "，輸出日期為 **000000、溫度 0 °C 並沿用前一小時的風；請刪除");
    } else {
      out.warn(code(in, "-BLANK-LINES"),
               file + ": " + count_of(n, "blank line is", "blank lines are") +
                   " read as a level of zeros" + where +
                   ", which closes an open sounding (its block then carries station number 0)",
               file_zh + "：" + std::to_string(n) + " 個空白行會被讀成全為 0 的一層" + where_zh +
                   "，會結束尚未結束的探空（該區塊的測站編號變成 0）");
    }
  }
  if (const std::int64_t n = shape.count(ShapeKind::kMisaligned); n > 0) {
    const auto& lines = shape.lines_of(ShapeKind::kMisaligned);
    out.warn(code(in, "-MISALIGNED"),
             file + ": " + count_of(n, "line has", "lines have") +
                 " a number that does not end at the last column of its field" + first_line(lines) +
                 "; check that the columns line up",
             file_zh + "：" + std::to_string(n) + " 行有數字沒有對齊欄位的最後一欄" +
                 first_line_zh(lines) + "；請檢查欄位是否對齊");
  }
  if (const std::int64_t n = shape.count(ShapeKind::kLong); n > 0) {
    const auto& lines = shape.lines_of(ShapeKind::kLong);
    out.warn(code(in, "-LONG-LINES"),
             file + ": " + count_of(n, "line is", "lines are") + " longer than the layout's " +
                 std::to_string(shape.width) + " columns" + first_line(lines) +
                 "; the columns beyond it are not read",
             file_zh + "：" + std::to_string(n) + " 行長於格式的 " + std::to_string(shape.width) +
                 " 欄" + first_line_zh(lines) + "；超出的欄位不會被讀取");
  }
}

void plausibility_reasons(const PlausibilityStats& p, ReasonList& out) {
  struct Kind {
    Implausible kind;
    bool fails;
    const char* code;
    const char* english;
    const char* chinese;
  };
  static constexpr Kind kKinds[] = {
      {Implausible::kTemperature, true, "SF-IMPOSSIBLE-TEMPERATURE",
       "a dry-bulb temperature outside -90 to 60 °C", "乾球溫度超出 -90 至 60 °C"},
      {Implausible::kWetBulb, true, "SF-IMPOSSIBLE-WET-BULB",
       "a wet-bulb temperature outside -90 to 60 °C", "濕球溫度超出 -90 至 60 °C"},
      {Implausible::kDewPoint, true, "SF-IMPOSSIBLE-DEW-POINT", "a dew point outside -90 to 60 °C",
       "露點超出 -90 至 60 °C"},
      {Implausible::kDewAboveTemperature, true, "SF-DEW-ABOVE-TEMPERATURE",
       "a dew point more than 1.0 °C above the dry-bulb temperature",
       "露點比乾球溫度高出 1.0 °C 以上"},
      {Implausible::kStationAboveSeaLevel, false, "SF-STATION-ABOVE-SEA-LEVEL",
       "a station pressure more than 3.0 hPa above the sea-level pressure",
       "測站氣壓比海平面氣壓高出 3.0 hPa 以上"},
      {Implausible::kPressureForElevation, false, "SF-PRESSURE-ELEVATION",
       "a station pressure more than 15.0 hPa from what the sea-level pressure gives at the "
       "station elevation",
       "測站氣壓與由海平面氣壓及測站高度推得的值相差 15.0 hPa 以上"},
  };
  for (const Kind& k : kKinds) {
    const std::int64_t n = p.count(k.kind);
    if (n == 0) continue;
    const ImplausibleHour& first = p.hours(k.kind).front();
    const std::string at = format_date_hour(first.when) + " (record " +
                           std::to_string(first.record) + ", " + first.detail + ")";
    std::string english = "surface " + count_of(n, "hour has ", "hours have ") + k.english +
                          ", written as valid; first " + at;
    std::string chinese =
        "地面有 " + std::to_string(n) + " 小時" + k.chinese + "，卻被當作有效值寫出；第一處：" + at;
    if (k.fails) {
      out.fail(k.code, std::move(english), std::move(chinese));
    } else {
      out.warn(k.code, std::move(english), std::move(chinese));
    }
  }
}

void surface_reasons(const CheckResult& result, ReasonList& fails, ReasonList& warns) {
  const SurfaceStats& s = result.surface;
  if (s.records == 0) {
    fails.fail("SF-NO-HOURS", "the surface file has no usable data: no hour was read",
               "地面檔沒有可用資料：沒有讀到任何一小時");
  } else if (!s.period.seen) {
    fails.fail("SF-NO-HOURS", "the surface file has no usable data: no hour has a valid date",
               "地面檔沒有可用資料：沒有任何一小時的日期有效");
  }
  for (const QuarterShare& q : quarter_shares(s)) {
    const auto check = [&](const char* name, const char* name_zh, std::int64_t valid) {
      if (meets_completeness(valid, q.expected)) return;
      const std::string share = format_share(valid, q.expected);
      const std::string bound = std::to_string(kCompletenessPercent) + " %";
      fails.fail(
          "SF-INCOMPLETE",
          "surface " + format_quarter(q.quarter) + " valid " + name + ' ' + share + " is below " +
              bound,
          "地面 " + format_quarter(q.quarter) + " 有效" + name_zh + " " + share + " 低於 " + bound);
    };
    check("temperature", "溫度", q.temperature);
    check("wind speed", "風速", q.speed);
    check("wind direction", "風向", q.direction);
  }
  if (const std::int64_t empty = empty_quarters(s); empty > 0) {
    fails.fail("SF-EMPTY-QUARTER",
               "surface " + count_of(empty, "quarter has", "quarters have") + " no hour",
               "地面有 " + std::to_string(empty) + " 季沒有任何一小時");
  }
  plausibility_reasons(s.plausibility, fails);
  if (s.gaps > 0) {
    warns.warn("SF-GAPS",
               "surface " + count_of(s.gaps, "gap", "gaps") + " (" +
                   count_of(s.missing_hours, "missing hour", "missing hours") + ")",
               "地面有 " + std::to_string(s.gaps) + " 個缺口（缺 " +
                   std::to_string(s.missing_hours) + " 小時）");
  }
  if (s.duplicate_hours > 0) {
    warns.warn("SF-DUPLICATE-HOURS",
               "surface " + count_of(s.duplicate_hours, "duplicate hour", "duplicate hours"),
               "地面有 " + std::to_string(s.duplicate_hours) + " 個重複的小時");
  }
  if (s.backward_hours > 0) {
    warns.warn("SF-BACKWARD-HOURS",
               "surface " + count_of(s.backward_hours, "backward hour", "backward hours"),
               "地面有 " + std::to_string(s.backward_hours) + " 個時間倒退的小時");
  }
  if (s.bad_date_hours > 0) {
    warns.warn("SF-BAD-DATES",
               "surface " + count_of(s.bad_date_hours, "hour", "hours") +
                   " with an invalid or unwritable date",
               "地面有 " + std::to_string(s.bad_date_hours) + " 小時的日期無效或無法寫出");
  }
  if (s.hours_numbered_0 > 0) {
    const bool mixed = s.hours_numbered_24 > 0;
    warns.warn(mixed ? "SF-HOURS-MIXED" : "SF-HOURS-00-23",
               std::string("surface hours are numbered ") + (mixed ? "both 00 and 24" : "00-23") +
                   "; AERMET counts 01-24 and takes an hour 00 as hour 24 of the day before, "
                   "so check that hour 00 is the hour ending at midnight",
               std::string("地面小時編號為") + (mixed ? "同時有 00 與 24" : " 00-23") +
                   "；AERMET 以 01-24 計時，並把 00 時當作前一天的 24 時，請確認 00 時是到午夜"
                   "為止的那一小時");
  }
  // What AERMET 11059 and 16216 make of the converter's own file; korvadelin-aermet writes its
  // files for AERMET so that these hours keep what was read.
  if (s.calms_written_as_wind > 0) {
    const std::int64_t n = s.calms_written_as_wind;
    warns.warn("SF-CALM-CARRIED",
               "surface " +
                   count_of(n, "calm hour (speed 0.0) reaches", "calm hours (speed 0.0) reach") +
                   " AERMET 11059 and 16216 with the previous hour's wind speed from the "
                   "converter's file (korvadelin-aermet writes them as calms)",
               "地面有 " + std::to_string(n) +
                   " 個靜風小時（風速 0.0）在轉換程式的輸出檔中帶著前一小時的風速進入 AERMET "
                   "11059 與 16216（korvadelin-aermet 會把它們寫成靜風）");
  }
  if (s.winds_written_as_calm > 0) {
    const std::int64_t n = s.winds_written_as_calm;
    warns.warn(
        "SF-NORTH-AS-CALM",
        "surface " +
            count_of(n, "hour with a wind from 0-9.9° is", "hours with a wind from 0-9.9° are") +
            " written with direction 0, which AERMET 11059 and 16216 read as calm "
            "(korvadelin-aermet writes them as 360°)",
        "地面有 " + std::to_string(n) +
            " 小時的風向在 0-9.9° 之間，轉換程式寫出的風向為 0，AERMET 11059 與 16216 "
            "會讀成靜風（korvadelin-aermet 會寫成 360°）");
  }
  if (s.station_pressure_lost > 0) {
    const std::int64_t n = s.station_pressure_lost;
    const std::string lowest = tenths(kLowestStationPressure) + " hPa";
    const std::string& first = s.listed_station_pressure_lost.front();
    warns.warn("SF-PRESSURE-BELOW-RANGE",
               "surface " + count_of(n, "hour has", "hours have") +
                   " a station pressure below the converter's range but not below " + lowest +
                   ", as at a high station: the converter's file writes it as missing and AERMET "
                   "11059 and 16216 then use a sea-level figure (korvadelin-aermet carries the "
                   "station pressure); first " +
                   first,
               "地面有 " + std::to_string(n) + " 小時的測站氣壓低於轉換程式的範圍但不低於 " +
                   lowest +
                   "（如高山測站）：轉換程式的輸出檔把它寫成缺值，AERMET 11059 與 16216 "
                   "隨即改用海平面的數值（korvadelin-aermet 會保留測站氣壓）；第一處：" +
                   first);
  }
  if (s.longest_carried_run > kCarriedRunHours) {
    warns.warn("SF-CARRIED-RUN",
               "surface wind carried over " + std::to_string(s.longest_carried_run) +
                   " hours in a row (more than " + std::to_string(kCarriedRunHours) + ")",
               "地面風連續沿用 " + std::to_string(s.longest_carried_run) + " 小時（超過 " +
                   std::to_string(kCarriedRunHours) + " 小時）");
  }
  if (s.input_continues) {
    const std::string bound = std::to_string(kSurfaceRecordBound);
    warns.warn("SF-BOUND", "surface input goes on after the " + bound + "-record bound",
               "地面輸入超過 " + bound + " 筆記錄的上限，其後的資料不會轉換");
  }
}

void upper_air_reasons(const CheckResult& result, ReasonList& fails, ReasonList& warns) {
  const UpperAirStats& u = result.upper_air;
  if (u.soundings == 0) {
    if (!u.discarded_times.empty()) {
      fails.fail("UA-NOT-CLOSED",
                 "the upper-air file has no usable data: no level above 5000 m or below 500 hPa "
                 "closes a sounding, so " +
                     count_of(u.discarded_levels, "level", "levels") + " of " + u.discarded_times +
                     " stay one open sounding that is not written; keep the upper levels of "
                     "each ascent in the file",
                 "探空檔沒有可用資料：沒有任何高於 5000 m 或低於 500 hPa 的層結束探空，所以 " +
                     u.discarded_times + " 的 " + std::to_string(u.discarded_levels) +
                     " 層成為一個未結束、不會寫出的探空；請保留每次探空的上層資料");
    } else {
      fails.fail("UA-NO-SOUNDINGS", "the upper-air file has no usable data: no sounding is written",
                 "探空檔沒有可用資料：沒有寫出任何探空");
    }
  }
  if (u.mixed_time_blocks > 0) {
    fails.fail("UA-MIXED-TIMES",
               "upper-air " + count_of(u.mixed_time_blocks, "block holds", "blocks hold") +
                   " levels of more than one observation time, soundings run together because "
                   "no level closed them: " +
                   u.listed_mixed_times.front(),
               "探空有 " + std::to_string(u.mixed_time_blocks) +
                   " 個區塊含有不只一個觀測時間的層，因為沒有層結束探空而連在一起：" +
                   u.listed_mixed_times.front());
  }
  const std::optional<std::string> refusal =
      first_sounding_refusal(result.release, u.first_surface_pressure);
  const std::optional<std::string> old_refusal =
      first_sounding_refusal(AermetRelease::k16216, u.first_surface_pressure);
  if (refusal) {
    fails.fail("UA-FSL-VARIANT",
               "AERMET " + std::string(release_name(result.release)) +
                   " stops at stage 1 on the first sounding's surface pressure " +
                   pressure_text(*u.first_surface_pressure) + ": \"" + *refusal + "\"",
               "AERMET " + std::string(release_name(result.release)) +
                   " 在第一階段因第一個探空的地面氣壓 " + pressure_text(*u.first_surface_pressure) +
                   " 而停止：\"" + *refusal + "\"");
  } else if (old_refusal) {
    warns.warn("UA-FSL-VARIANT",
               "the first sounding's surface pressure " + pressure_text(*u.first_surface_pressure) +
                   " would stop AERMET 11059 and 16216 at stage 1: \"" + *old_refusal + "\"",
               "第一個探空的地面氣壓 " + pressure_text(*u.first_surface_pressure) +
                   " 會使 AERMET 11059 與 16216 在第一階段停止：\"" + *old_refusal + "\"");
  }
  if (u.short_soundings > 0) {
    const std::string bound = std::to_string(kShortSoundingLevels);
    warns.warn("UA-SHORT-SOUNDINGS",
               "upper-air " + count_of(u.short_soundings, "sounding", "soundings") +
                   " with fewer than " + bound + " levels",
               "探空有 " + std::to_string(u.short_soundings) + " 個探空少於 " + bound + " 層");
  }
  if (u.non_monotonic_soundings > 0) {
    warns.warn(
        "UA-NON-MONOTONIC",
        "upper-air " + count_of(u.non_monotonic_soundings, "sounding", "soundings") +
            " whose pressure does not fall with height",
        "探空有 " + std::to_string(u.non_monotonic_soundings) + " 個探空的氣壓沒有隨高度遞減");
  }
  if (u.invalid_dates > 0) {
    warns.warn(
        "UA-BAD-DATES",
        "upper-air " + count_of(u.invalid_dates, "record", "records") + " with an invalid date",
        "探空有 " + std::to_string(u.invalid_dates) + " 筆記錄的日期無效");
  }
  if (u.discarded && u.soundings > 0) {
    warns.warn("UA-OPEN-AT-END", "upper-air sounding open at the end of the file is not written",
               "探空檔結尾尚未結束的探空不會寫出");
  }
  if (u.input_continues) {
    const std::string bound = std::to_string(kUpperAirRecordBound);
    warns.warn("UA-BOUND", "upper-air input goes on after the " + bound + "-record bound",
               "探空輸入超過 " + bound + " 筆記錄的上限，其後的資料不會轉換");
  }
}

void between_reasons(const CheckResult& result, ReasonList& fails) {
  const Period& s = result.surface.period;
  const Period& u = result.upper_air.period;
  if (!s.seen || !u.seen) return;
  if (s.first_hour > u.last_hour + kZoneSlackHours ||
      u.first_hour > s.last_hour + kZoneSlackHours) {
    const std::string surface =
        format_date_hour(s.first_written) + " to " + format_date_hour(s.last_written);
    const std::string upper_air =
        format_date_hour(u.first_written) + " to " + format_date_hour(u.last_written);
    const std::string surface_zh =
        format_date_hour(s.first_written) + " 至 " + format_date_hour(s.last_written);
    const std::string upper_air_zh =
        format_date_hour(u.first_written) + " 至 " + format_date_hour(u.last_written);
    fails.fail("XF-NO-OVERLAP",
               "the surface and upper-air periods do not overlap (surface " + surface +
                   ", upper air " + upper_air + "), so AERMET has no sounding for any surface hour",
               "地面與探空資料的期間沒有重疊（地面 " + surface_zh + "，探空 " + upper_air_zh +
                   "），AERMET 沒有任何地面小時可用的探空");
  }
}

}  // namespace

std::vector<Reason> shape_reasons(bool surface, const ShapeStats& shape) {
  ReasonList reasons;
  shape_reasons(surface ? kSurfaceInput : kUpperAirInput, shape, reasons);
  return reasons.take();
}

Assessment assess(const CheckResult& result) {
  ReasonList fails;
  ReasonList warns;
  if (result.station != nullptr) {
    for (const Reason& reason : result.station->reasons) fails.add(reason);
  }
  ReasonList shape;
  if (result.surface_shape != nullptr) shape_reasons(kSurfaceInput, *result.surface_shape, shape);
  if (result.upper_air_shape != nullptr) {
    shape_reasons(kUpperAirInput, *result.upper_air_shape, shape);
  }
  for (const Reason& reason : shape.all()) {
    (reason.severity == Severity::kFail ? fails : warns).add(reason);
  }
  surface_reasons(result, fails, warns);
  upper_air_reasons(result, fails, warns);
  between_reasons(result, fails);

  Assessment assessment;
  assessment.verdict = !fails.all().empty()   ? Verdict::kFail
                       : !warns.all().empty() ? Verdict::kWarn
                                              : Verdict::kPass;
  assessment.reasons = fails.take();
  for (Reason& reason : warns.take()) assessment.reasons.push_back(std::move(reason));
  return assessment;
}

const char* verdict_name(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "PASS";
    case Verdict::kWarn:
      return "WARN";
    case Verdict::kFail:
      return "FAIL";
  }
  return "";
}

const char* severity_name(Severity severity) {
  return severity == Severity::kFail ? "FAIL" : "WARN";
}

}  // namespace korvadelin::qa
