#include "aermet/aermet_run.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "aermet/completeness.h"
#include "aermet/completeness_report.h"
#include "aermet/control_files.h"
#include "aermet/options.h"
#include "aermet/output_files.h"
#include "aermet/release_probe.h"
#include "aermet/sectors.h"
#include "aermet/site_characteristics.h"
#include "aermet/sounding_window.h"
#include "aermet/stage_runner.h"
#include "aermet/station_files.h"
#include "aermet/substitutions.h"
#include "aermet/verdict.h"
#include "qa/input_checks.h"
#include "qa/thresholds.h"
#include "qa/wording.h"
#include "run/calendar.h"
#include "run/console.h"
#include "run/failure.h"
#include "run/files.h"
#include "run/output_file.h"

namespace korvadelin::aermet {
namespace {

constexpr std::string_view kProgram = "korvadelin-aermet: ";
constexpr int kLastHour = 24;
// Soundings are kept a day beyond the surface period on either side, for the time adjustment.
constexpr int kSoundingSlackDays = 1;

// The FSL file of 24142 has one missing value throughout, so that 24142 takes it as one variant.
constexpr std::int32_t kFslMissing24142 = 99999;
constexpr FslMissingValues kMissing24142{kFslMissing24142, kFslMissing24142, kFslMissing24142};

// One console message: the English line, then its Traditional Chinese line.
void say(std::string_view english, std::string_view chinese) {
  write_unchecked(kStdout, std::string(english) + "\n  " + std::string(chinese) + "\n");
}

std::string count_text(std::int64_t n) { return std::to_string(n); }

// What the surface input tells the verdict: its observed hours, and the file of
// korvadelin-aermet's own fills, which is removed when the run ends.
struct InputFigures {
  ObservedHours observed;
  std::string fills_path;
  ~InputFigures() {
    if (!fills_path.empty()) remove_if_present(fills_path);
  }
};

// Every name this program or AERMET writes in the output folder.
std::vector<std::string> planned_names(const Route& route) {
  std::vector<std::string> names{route.upper_air_file, route.surface_file, route.surface_output,
                                 route.profile_output};
  if (!route.control_copy.empty()) names.push_back(route.control_copy);
  for (const Stage& stage : route.stages) {
    names.insert(names.end(),
                 {stage.control_file, stage.report, stage.messages, stage.console_log});
  }
  names.insert(names.end(), {route.upper_air_extract, route.upper_air_qa, route.surface_qa});
  if (!route.merged.empty()) names.push_back(route.merged);
  names.insert(names.end(), {kCompletenessFile, kSubstitutionsFile, kFillsScratchFile});
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Files of an earlier run are refused, or with --force removed before anything is written, so
// that nothing left from that run can be read as this run's.
void clear_earlier_run(const AermetOptions& options, const Route& route) {
  const std::vector<std::string> found = existing_names(options.output_dir, planned_names(route));
  if (found.empty()) return;
  if (!options.force) {
    throw AermetError{"'" + options.output_dir + "' holds files of an earlier run (" +
                      joined(found) +
                      "); give --force to write over them\n  "
                      "輸出資料夾內已有先前執行的檔案；要覆寫請加上 --force"};
  }
  remove_names(options.output_dir, found);
  say("Removed the files of an earlier run: " + joined(found),
      "已移除先前執行的檔案：" + joined(found));
}

// An input that is also one of the files to be written would be cut before it is read.
void refuse_input_as_output(const UnitFile& input, const AermetOptions& options,
                            const Route& route) {
  const FileIdentity identity[] = {input.identity()};
  for (const std::string& name : planned_names(route)) {
    const std::string path = options.output_dir + '/' + name;
    if (is_one_of(path, identity)) {
      throw AermetError{"'" + input.path() + "' is the output file " + path + "\n  輸入檔 " +
                        input.path() + " 就是輸出檔 " + path};
    }
  }
}

std::string text_of_file(const std::string& path) {
  const std::optional<std::string> text = read_whole_file(path);
  if (!text) {
    throw AermetError{"cannot read '" + path + "': " + system_error_text(errno) + "\n  無法讀取 " +
                      path};
  }
  return *text;
}

// The site characteristics, read and checked before anything is written. 11059 and 16216 take
// season 1 as December to February wherever the station is: for a station in the south a
// seasonal table goes to them as months, each with its season's values.
SiteTable site_table_of(const AermetOptions& options) {
  if (!options.site_path.empty()) {
    SiteTable table =
        read_site_table(text_of_file(options.site_path), options.site_path, options.release);
    const bool southern = options.latitude < 0.0;
    if (table.periods != Periods::kSeasonal || !southern ||
        maps_seasons_by_hemisphere(options.release)) {
      return table;
    }
    const std::string release(release_name(options.release));
    say("Seasons: AERMET " + release +
            " takes season 1 as December to February wherever the station is; for this southern "
            "station the seasonal table goes to METPREP as months, winter (season 1) June to "
            "August",
        "季節：AERMET " + release +
            " 不論測站位置都把第 1 季當作 12 月至 2 月；此南半球測站的季節表以月份寫入 "
            "METPREP，冬季（第 1 季）為 6 月至 8 月");
    return seasons_as_months(table, southern);
  }
  if (options.sector_path.empty()) return annual_table({{0.0, 360.0, *options.site}});
  return annual_table(parse_sectors(text_of_file(options.sector_path), options.sector_path));
}

std::string reason_lines(const std::vector<qa::Reason>& reasons, qa::Severity severity) {
  std::string text;
  for (const qa::Reason& reason : reasons) {
    if (reason.severity() != severity) continue;
    text += "  " + std::string(qa::severity_name(severity)) + ' ' + std::string(reason.code()) +
            ": " + qa::reason_text(reason, qa::Language::kEnglish) + "\n    " +
            qa::reason_text(reason, qa::Language::kChinese) + '\n';
  }
  return text;
}

// The inputs judged as korvadelin-qa judges them. A FAIL stops the run unless the user chose to
// go on; WARN reasons are shown and the run goes on.
// `ignored`: the FAIL reasons the run goes on despite, for the verdict to repeat.
void judge_inputs(const AermetOptions& options, const qa::Assessment& assessment,
                  std::string& ignored) {
  if (assessment.verdict != qa::Verdict::kFail) {
    say(std::string("Input checks: ") + qa::verdict_name(assessment.verdict),
        std::string("輸入檢查：") + qa::verdict_name(assessment.verdict));
    write_unchecked(kStdout, reason_lines(assessment.reasons, qa::Severity::kWarn));
    return;
  }
  if (!options.ignore_checks) {
    throw AermetError{
        "the inputs FAIL the checks of korvadelin-qa; AERMET is not prepared (give "
        "--ignore-checks to go on anyway):\n  輸入檔未通過 korvadelin-qa 的檢查，不準備 AERMET "
        "的執行"
        "（要照樣執行請加上 --ignore-checks）：\n" +
        reason_lines(assessment.reasons, qa::Severity::kFail)};
  }
  say("Input checks: FAIL, going on as --ignore-checks asks:",
      "輸入檢查：未通過，依 --ignore-checks 照樣進行：");
  write_unchecked(kStdout, reason_lines(assessment.reasons, qa::Severity::kFail));
  ignored = reason_lines(assessment.reasons, qa::Severity::kFail);
}

// The reasons of korvadelin-qa that judge only the converter's own soundings, which this run does
// not write: named, so that a modeller who runs korvadelin-qa as well knows why they differ.
void say_left_aside(const std::vector<qa::Reason>& left_aside) {
  if (left_aside.empty()) return;
  std::string codes;
  for (const qa::Reason& reason : left_aside) {
    codes += (codes.empty() ? "" : ", ") + std::string(qa::severity_name(reason.severity())) + ' ' +
             std::string(reason.code());
  }
  say("  Left aside, as they judge only the converter's own soundings (this run writes its own, "
      "below): " +
          codes,
      "  不予採計，因為只涉及轉換程式自己組成的探空（本次執行自行組成探空，見下）：" + codes);
}

// A period of years that the release's files cannot carry stops the run before anything runs.
void refuse_years(const AermetOptions& options, const DateHour& first, const DateHour& last) {
  const YearRange years = years_carried(options.release);
  if (first.year >= years.first && last.year <= years.last) return;
  const std::string release(release_name(options.release));
  const std::string period = std::to_string(first.year) + "-" + std::to_string(last.year);
  const std::string range = std::to_string(years.first) + "-" + std::to_string(years.last);
  throw AermetError{"the data run from " + period + ", and AERMET " + release +
                    " takes only the years " + range + "\n  資料年份為 " + period + "，AERMET " +
                    release + " 只能處理 " + range + " 年"};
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

// " from 2015-04-01 to 2015-06-30" for the messages on a chosen period, "" without one; and its
// Traditional Chinese words, "在 2015-04-01 至 2015-06-30 期間".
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

// What of the upper-air input reaches AERMET: the soundings and levels written, the levels left
// out and why, the soundings that end early and those too short for a mixing height.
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
  const std::int64_t ended = u.ended_by_next_time + u.ended_by_end_of_file;
  if (ended > 0) {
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
  if (u.short_soundings > 0) {
    std::string days;
    for (const DateHour& when : u.listed_short) {
      days += (days.empty() ? "" : ", ") + format_date_hour(when) + " UTC";
    }
    if (u.short_soundings > static_cast<std::int64_t>(u.listed_short.size())) days += ", ...";
    const std::string top = std::to_string(kExtendableTop);
    say("  " + count_text(u.short_soundings) + " soundings reach less than " + top +
            " m above their first level, too short for AERMET to extend to a mixing height: " +
            days,
        "  " + count_text(u.short_soundings) + " 筆探空頂端離第一層不到 " + top +
            " m，太短，AERMET 無法延伸以求混合層高度：" + days);
  }
}

// Reads both inputs as the converter does (upper air first), checks them as korvadelin-qa does,
// and writes AERMET's data files.
RunPlan write_station_files(const AermetOptions& options, const Route& route, UnitFile& surface,
                            UnitFile& upper_air, RunFiles& files, FillLog& fills,
                            InputFigures& figures) {
  const bool current = options.release == Release::k24142;
  qa::InputChecks checks(surface.path(), upper_air.path(), options.release,
                         options.fsl_position.elevation, options.utc_offset);
  FileWriter upper_air_out(files.path(route.upper_air_file));
  const UpperAirSummary soundings = write_upper_air(
      upper_air, upper_air_out, options.fsl_position, current ? kMissing24142 : FslMissingValues{},
      checks, options.period.widened(kSoundingSlackDays));
  upper_air_out.close();
  RunPlan plan;
  plan.release = options.release;
  const std::string upper_air_id =
      options.upper_air_id.empty() ? std::to_string(soundings.station) : options.upper_air_id;
  const std::string surface_id = options.surface_id.empty() ? upper_air_id : options.surface_id;
  // Soundings are in UTC, surface hours in local standard time.
  plan.upper_air = {upper_air_id, options.latitude, options.longitude, -options.utc_offset,
                    options.elevation};
  plan.surface = {surface_id, options.latitude, options.longitude, 0, options.elevation};

  FileWriter surface_out(files.path(route.surface_file));
  const SurfaceSummary hours =
      current
          ? write_surface_extract(surface, surface_out, plan.surface, options.precipitation_unit,
                                  !options.no_fill, options.asos, checks, options.period, &fills)
          : write_surface_lines(surface, surface_out, options.precipitation_unit,
                                direction_spread(options.release), !options.no_fill, checks,
                                options.period, &fills);
  surface_out.close();
  std::vector<qa::Reason> left_aside;
  judge_inputs(options, qa::without_converter_assembly(checks.assess(), left_aside),
               plan.ignored_failures);
  say_left_aside(left_aside);
  const auto [in_period, in_period_zh] = period_words(options.period);
  if (soundings.soundings == 0) {
    throw AermetError{"'" + upper_air.path() + "' holds no complete sounding" + in_period +
                      ", and AERMET needs one\n  探空檔" + in_period_zh + "沒有完整的探空"};
  }
  if (hours.hours == 0) {
    throw AermetError{"'" + surface.path() + "' holds no hour" + in_period + "\n  地面檔" +
                      in_period_zh + "沒有任何資料"};
  }
  // The chosen days bound the period, so that absent hours within them count as missing.
  plan.surface_first = options.period.from.value_or(hours.first);
  plan.surface_last = options.period.to.value_or(hours.last);
  refuse_years(options, std::min(soundings.first, plan.surface_first),
               std::max(soundings.last, plan.surface_last));
  // A day on either side, so that the time adjustment leaves no sounding outside the window.
  plan.upper_air_first =
      shifted_by_days(options.period.from.value_or(soundings.first), -kSoundingSlackDays);
  plan.upper_air_last =
      shifted_by_days(options.period.to.value_or(soundings.last), kSoundingSlackDays);
  plan.asos = options.asos;
  plan.window = choose_sounding_window(soundings.by_hour, plan.surface_first, plan.surface_last,
                                       options.latitude, options.longitude, options.utc_offset);
  say_period(options.period, plan);

  say_upper_air(soundings, route.upper_air_file);
  say("Surface: " + count_text(hours.hours) + " hours written to " + route.surface_file + " (" +
          count_text(hours.winds_missing) + " without an observed wind, " +
          count_text(hours.sky_missing) + " without sky cover, " +
          count_text(hours.precipitation_missing) +
          " without precipitation: written as missing, never carried or taken as 0)",
      "地面：" + count_text(hours.hours) + " 小時寫入 " + route.surface_file + "（" +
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
  say(options.no_fill ? "  No wind filled (--no-fill)"
                      : "  " + count_text(hours.winds_filled) +
                            " isolated missing winds filled by interpolation between the hours "
                            "before and after (--no-fill fills none)",
      options.no_fill ? "  未補任何風（--no-fill）"
                      : "  " + count_text(hours.winds_filled) +
                            " 小時孤立缺測的風以前後小時內插補值（--no-fill 則不補）");
  say("  " + count_text(hours.calms) + " calm hours written as calms (0.0 m/s), " +
          count_text(hours.north_winds) +
          " winds from due north written as 360 degrees, not 0 (a calm to AERMET), " +
          count_text(hours.pressures_carried) + " station pressures below 800 hPa kept",
      "  " + count_text(hours.calms) + " 個靜風小時以靜風（0.0 m/s）寫出，" +
          count_text(hours.north_winds) + " 小時正北風以 360 度寫出，而非 0（AERMET 視為靜風），" +
          count_text(hours.pressures_carried) + " 小時低於 800 hPa 的測站氣壓予以保留");
  plan.input_calms = hours.calms;
  figures.observed = hours.observed;
  plan.anemometer_height = options.anemometer_height.value_or(kAssumedAnemometerHeight);
  plan.anemometer_height_given = options.anemometer_height.has_value();
  say_anemometer_height(plan);
  say_window(plan);
  return plan;
}

void write_control_files(const RunPlan& plan, const Route& route, RunFiles& files) {
  const std::vector<std::string> texts = control_texts(plan, route);
  for (std::size_t n = 0; n < texts.size(); ++n) {
    write_whole_file(files.path(route.stages[n].control_file), texts[n]);
  }
  std::string names;
  for (const Stage& stage : route.stages) names += ' ' + stage.control_file;
  say("Control files:" + names, "控制檔：" + names.substr(1));
}

void print_commands(const AermetOptions& options, const Route& route) {
  say("To run AERMET " + std::string(release_name(options.release)) + ", in " + options.output_dir +
          ":",
      "執行 AERMET " + std::string(release_name(options.release)) + "，於 " + options.output_dir +
          "：");
  for (const Stage& stage : route.stages) {
    const std::string command = route.control_file_argument ? "  aermet " + stage.control_file
                                                            : "  cp " + stage.control_file + " " +
                                                                  route.control_copy + " && aermet";
    write_unchecked(kStdout, command + "\n");
  }
  say("or give --run AERMET_EXECUTABLE to run them and judge the run.",
      "或加上 --run AERMET執行檔，由本程式執行並判讀結果。");
}

std::string file_text(const std::string& path) { return read_whole_file(path).value_or(""); }

struct RunVerdict {
  MessageCounts messages;
  bool all_finished = true;
  std::string stopped;  // why the run stopped early
  std::string stopped_zh;
};

// The files among `names` that exist in the output folder, for a pointer to where to look.
std::string existing_text(const AermetOptions& options, const std::vector<std::string>& names) {
  const std::vector<std::string> found = existing_names(options.output_dir, names);
  return found.empty() ? std::string("AERMET wrote neither ") + joined(names)
                       : "see " + joined(found);
}

// Why a stage that AERMET ended did not finish cleanly, or "" when it did. Its exit status, its
// report and its message file all count: a signal, a status other than 0, a missing report or
// success line, or an E message is a failure.
std::string stage_fault(const StageExit& exit, bool report_written, bool finished,
                        std::int64_t new_errors) {
  if (exit.signal != 0) return "AERMET was ended by signal " + std::to_string(exit.signal);
  if (exit.status != 0) return "AERMET exited with status " + std::to_string(exit.status);
  if (!report_written) return "AERMET wrote no report";
  if (!finished) return "AERMET wrote no success line";
  if (new_errors > 0) return std::to_string(new_errors) + " E messages";
  return "";
}

// Runs one stage; returns false when the run cannot go on.
bool run_one_stage(const AermetOptions& options, const Route& route, const Stage& stage,
                   RunVerdict& verdict) {
  say("Running " + stage.title + "...", "執行" + stage.title_zh + "……");
  std::vector<std::string> arguments;
  if (route.control_file_argument) {
    arguments.push_back(stage.control_file);
  } else {
    write_whole_file(options.output_dir + '/' + route.control_copy,
                     file_text(options.output_dir + '/' + stage.control_file));
  }
  const StageExit exit =
      run_stage(options.aermet_path, arguments, options.output_dir, stage.console_log);
  if (!exit.started || !exit.error.empty()) {
    throw AermetError{exit.error + "\n  無法執行或等待 AERMET：" + options.aermet_path};
  }
  const std::string dir = options.output_dir + '/';
  const std::int64_t errors_before = verdict.messages.errors;
  count_messages(file_text(dir + stage.messages), verdict.messages);
  const std::optional<std::string> report = read_whole_file(dir + stage.report);
  const bool finished = (report && finished_successfully(*report)) ||
                        finished_successfully(file_text(dir + stage.console_log));
  const std::string fault =
      stage_fault(exit, report.has_value(), finished, verdict.messages.errors - errors_before);
  if (fault.empty()) return true;
  verdict.all_finished = false;
  verdict.stopped = stage.title + ": " + fault + " (" +
                    existing_text(options, {stage.report, stage.messages, stage.console_log}) + ")";
  verdict.stopped_zh = stage.title_zh + "未順利完成，請查看報告、訊息與主控台記錄檔";
  return false;
}

std::string optional_count(const std::optional<std::int64_t>& n, bool chinese = false) {
  return n ? std::to_string(*n) : chinese ? "未報告" : "not reported";
}

// The days on which METPREP copied hour 23 into hour 24, from the message files of this run.
std::vector<int> swapped_days_of(const AermetOptions& options, const Route& route) {
  std::vector<int> days;
  for (const Stage& stage : route.stages) {
    const std::vector<int> more =
        swapped_days(file_text(options.output_dir + '/' + stage.messages));
    days.insert(days.end(), more.begin(), more.end());
  }
  return days;
}

void say_substitutions(const SubstitutionCount& count) {
  say("Substituted: " + count_text(count.hours) + " hours (" + count_text(count.values()) +
          " values): " + count_text(count.aermet_values) + " by AERMET, " +
          count_text(count.own_values) + " by korvadelin-aermet; see " + kSubstitutionsFile,
      "替補：" + count_text(count.hours) + " 小時（" + count_text(count.values()) +
          " 個數值）：AERMET " + count_text(count.aermet_values) + " 個，korvadelin-aermet " +
          count_text(count.own_values) + " 個；見 " + kSubstitutionsFile);
}

// korvadelin-aermet's fills alone in substitutions.csv, for a run that leaves AERMET to the user.
void list_fills(const AermetOptions& options, const RunPlan& plan, const InputFigures& figures) {
  FileWriter out(options.output_dir + '/' + kSubstitutionsFile);
  SubstitutionList list(plan.release, figures.fills_path, {}, &out);
  const SubstitutionCount count = list.finish();
  out.close();
  say("Filled by korvadelin-aermet: " + count_text(count.own_values) + " values in " +
          count_text(count.hours) + " hours; see " + kSubstitutionsFile,
      "korvadelin-aermet 補值：" + count_text(count.hours) + " 小時共 " +
          count_text(count.own_values) + " 個數值；見 " + kSubstitutionsFile);
}

// AERMET's outputs read as AERMOD will read them: the quarters' completeness on the console and
// in completeness.csv, every substituted hour in substitutions.csv, and the calm hours against the
// input's. Returns nullopt when this run wrote no .SFC and .PFL (the outputs of an earlier run
// were removed before it).
std::optional<Completeness> judge_outputs(const AermetOptions& options, const RunPlan& plan,
                                          const Route& route, const InputFigures& figures) {
  const std::string dir = options.output_dir + '/';
  FileWriter out(dir + kSubstitutionsFile);
  SubstitutionList list(plan.release, figures.fills_path, swapped_days_of(options, route), &out);
  std::optional<Completeness> c = check_completeness(
      dir + route.surface_output, dir + route.profile_output, plan.surface_first.year,
      std::pair{
          DateHour{plan.surface_first.year, plan.surface_first.month, plan.surface_first.day, 1},
          DateHour{plan.surface_last.year, plan.surface_last.month, plan.surface_last.day,
                   kLastHour}},
      [&list](const DateHour& at, const std::vector<std::string_view>& words) {
        list.sfc_hour(at, words);
      });
  const SubstitutionCount substitutions = list.finish();
  out.close();
  if (!c) return std::nullopt;
  add_input_figures(*c, substitutions, &figures.observed);
  const std::string hours = std::to_string(c->sfc_hours);
  const std::string profile_hours = std::to_string(c->pfl_hours);
  say("Written: " + route.surface_output + " (" + hours + " hours), " + route.profile_output +
          " (" + profile_hours + " hours)",
      "已寫出：" + route.surface_output + "（" + hours + " 小時）、" + route.profile_output + "（" +
          profile_hours + " 小時）");
  write_whole_file(dir + kCompletenessFile, completeness_csv(*c));
  write_unchecked(kStdout, completeness_report(*c, route.surface_output));
  say("Calm hours: " + count_text(c->whole.calm) + " in the .SFC, " + count_text(plan.input_calms) +
          " in the surface input; quarters in " + kCompletenessFile,
      "靜風小時：.SFC 中 " + count_text(c->whole.calm) + " 小時，地面輸入中 " +
          count_text(plan.input_calms) + " 小時；各季完整度見 " + kCompletenessFile);
  say_substitutions(substitutions);
  return c;
}

int judge(const AermetOptions& options, const RunPlan& plan, const Route& route,
          const RunVerdict& verdict, const InputFigures& figures) {
  const MessageCounts& m = verdict.messages;
  say("Soundings extracted: " + optional_count(m.soundings_extracted) +
          "; surface hours read: " + optional_count(m.hours_read),
      "擷取探空：" + optional_count(m.soundings_extracted, true) + "；讀入地面小時：" +
          optional_count(m.hours_read, true));
  say("Messages: " + std::to_string(m.errors) + " E, " + std::to_string(m.warnings) + " W",
      "訊息：錯誤 (E) " + std::to_string(m.errors) + " 則，警告 (W) " + std::to_string(m.warnings) +
          " 則");
  for (const std::string& line : m.first_errors) write_unchecked(kStdout, "  " + line + "\n");
  for (const std::string& line : m.first_warnings) write_unchecked(kStdout, "  " + line + "\n");
  const std::optional<Completeness> outputs = judge_outputs(options, plan, route, figures);
  if (!plan.anemometer_height_given) {
    say("Anemometer height: assumed " + number_text(plan.anemometer_height) + " m, not given",
        "風速計高度：假設為 " + number_text(plan.anemometer_height) + " 公尺，未指定");
  }
  if (!plan.ignored_failures.empty()) {
    say("The inputs FAIL the checks of korvadelin-qa (run with --ignore-checks):",
        "輸入檔未通過 korvadelin-qa 的檢查（以 --ignore-checks 執行）：");
    write_unchecked(kStdout, plan.ignored_failures);
  }
  if (!verdict.all_finished || m.errors > 0 || !outputs) {
    say("AERMET did not finish cleanly: " +
            (verdict.stopped.empty()
                 ? "it wrote no " + route.surface_output + " and " + route.profile_output
                 : verdict.stopped),
        "AERMET 未順利完成：" +
            (verdict.stopped_zh.empty() ? "沒有寫出 .SFC 與 .PFL 檔" : verdict.stopped_zh));
    return kExitAermetFailed;
  }
  switch (completeness_verdict(*outputs)) {
    case CompletenessVerdict::kUnsound:
      say("AERMET finished, but AERMOD cannot read its output whole (see the FAIL lines above).",
          "AERMET 執行完畢，但 AERMOD 無法完整讀取其輸出（見上方 FAIL）。");
      return kExitAermetFailed;
    case CompletenessVerdict::kIncomplete:
      say("AERMET finished successfully, but a quarter is under " +
              std::to_string(qa::kCompletenessPercent) +
              " % complete, as AERMOD counts it or as observed before substitution.",
          "AERMET 執行成功，但有一季的完整度（AERMOD 的算法或替補前的觀測）低於 " +
              std::to_string(qa::kCompletenessPercent) + " %。");
      return kExitIncomplete;
    case CompletenessVerdict::kComplete:
      break;
  }
  say("AERMET finished successfully.", "AERMET 執行成功。");
  return kExitSuccess;
}

int run_stages(const AermetOptions& options, const RunPlan& plan, const Route& route,
               const InputFigures& figures) {
  RunVerdict verdict;
  for (const Stage& stage : route.stages) {
    if (!run_one_stage(options, route, stage, verdict)) break;
  }
  return judge(options, plan, route, verdict, figures);
}

// The .SFC and .PFL of a run folder: the names korvadelin-aermet's runs give them, or else the one
// file of each kind that the folder holds, whatever its name.
std::pair<std::string, std::string> outputs_in(const std::string& dir) {
  for (const Release release : {Release::k24142, Release::k16216}) {
    const Route route = route_for(release);
    const std::vector<std::string> names{route.surface_output, route.profile_output};
    if (existing_names(dir, names).size() == names.size()) return {names[0], names[1]};
  }
  std::vector<std::string> found[2];
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.ends_with(".sfc")) found[0].push_back(name);
    if (lower.ends_with(".pfl")) found[1].push_back(name);
  }
  if (error) {
    throw AermetError{"cannot read '" + dir + "': " + error.message() + "\n  無法讀取資料夾 " +
                      dir};
  }
  if (found[0].size() != 1 || found[1].size() != 1) {
    throw AermetError{"'" + dir + "' must hold one .SFC and one .PFL file; it holds " +
                      std::to_string(found[0].size()) + " and " + std::to_string(found[1].size()) +
                      "\n  資料夾 " + dir + " 必須恰有一個 .SFC 檔與一個 .PFL 檔"};
  }
  return {found[0][0], found[1][0]};
}

// The check of a run folder on its own: files made earlier, or by hand.
int check_run_folder(const std::string& dir) {
  const auto [sfc, pfl] = outputs_in(dir);
  // Without the input and the run's messages, only the .SFC's own flags are known; the release
  // decides no count.
  SubstitutionList flags(Release::k24142, "", {}, nullptr);
  std::optional<Completeness> c =
      check_completeness(dir + '/' + sfc, dir + '/' + pfl, std::nullopt, std::nullopt,
                         [&flags](const DateHour& at, const std::vector<std::string_view>& words) {
                           flags.sfc_hour(at, words);
                         });
  if (!c) {
    throw AermetError{"cannot read '" + dir + '/' + sfc + "' or '" + dir + '/' + pfl +
                      "'\n  無法讀取 " + sfc + " 或 " + pfl};
  }
  const SubstitutionCount count = flags.finish();
  add_input_figures(*c, count, nullptr);
  write_whole_file(dir + '/' + kCompletenessFile, completeness_csv(*c));
  write_unchecked(kStdout, completeness_report(*c, sfc));
  say("Substituted by AERMET, as the .SFC's flags say: " + count_text(count.hours) + " hours (" +
          count_text(count.values()) +
          " values); hours 24 copied from hour 23 and korvadelin-aermet's fills are listed by a "
          "run, in " +
          kSubstitutionsFile,
      "依 .SFC 的替補旗標，AERMET 替補 " + count_text(count.hours) + " 小時（" +
          count_text(count.values()) +
          " 個數值）；由第 23 時複製的第 24 時與 korvadelin-aermet "
          "的補值，由執行時列於 " +
          kSubstitutionsFile);
  switch (completeness_verdict(*c)) {
    case CompletenessVerdict::kUnsound:
      say("AERMOD cannot read " + sfc + " and " + pfl + " whole (see the FAIL lines above).",
          "AERMOD 無法完整讀取 " + sfc + " 與 " + pfl + "（見上方 FAIL）。");
      return kExitAermetFailed;
    case CompletenessVerdict::kIncomplete:
      say("A quarter is under " + std::to_string(qa::kCompletenessPercent) +
              " % complete, as AERMOD counts it.",
          "有一季的完整度低於 " + std::to_string(qa::kCompletenessPercent) + " %。");
      return kExitIncomplete;
    case CompletenessVerdict::kComplete:
      break;
  }
  say("Every quarter is at least " + std::to_string(qa::kCompletenessPercent) + " % complete.",
      "每一季的完整度都至少 " + std::to_string(qa::kCompletenessPercent) + " %。");
  return kExitSuccess;
}

// With --run, the release that the program names itself decides the route, and a --release that
// does not match it is refused, before anything is written.
AermetOptions with_program_release(const AermetOptions& given) {
  AermetOptions options = given;
  if (options.aermet_path.empty()) return options;
  const ReleaseChoice choice =
      choose_release(probe_release(options.aermet_path),
                     options.release_given ? std::optional(options.release) : std::nullopt);
  if (!choice.error.empty()) throw AermetError{choice.error};
  options.release = choice.release;
  write_unchecked(kStdout, choice.note + '\n');
  return options;
}

int prepare(const AermetOptions& given) {
  if (!given.check_dir.empty()) return check_run_folder(given.check_dir);
  const AermetOptions options = with_program_release(given);
  const Route route = route_for(options.release);
  const SiteTable site = site_table_of(options);
  UnitFile surface(kSurfaceInputUnit, path_from_argument(options.surface_path), true, {});
  const FileIdentity first[] = {surface.identity()};
  UnitFile upper_air(kUpperAirInputUnit, path_from_argument(options.upper_air_path), true, first);
  make_output_dir(options.output_dir);
  refuse_input_as_output(surface, options, route);
  refuse_input_as_output(upper_air, options, route);
  clear_earlier_run(options, route);

  say("Preparing AERMET " + std::string(release_name(options.release)) + " input in " +
          options.output_dir,
      "準備 AERMET " + std::string(release_name(options.release)) + " 的輸入檔於 " +
          options.output_dir);
  RunFiles files(options.output_dir);
  InputFigures figures;
  figures.fills_path = options.output_dir + '/' + kFillsScratchFile;
  FillLog fills(figures.fills_path);
  RunPlan plan = write_station_files(options, route, surface, upper_air, files, fills, figures);
  fills.close();
  plan.site = site;
  write_control_files(plan, route, files);
  files.keep();
  if (options.aermet_path.empty()) {
    list_fills(options, plan, figures);
    print_commands(options, route);
    return kExitSuccess;
  }
  return run_stages(options, plan, route, figures);
}

}  // namespace

int run_aermet(int argc, const char* const* argv) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  write_unchecked(kStdout, parsed.out);
  write_unchecked(kStderr, parsed.err);
  if (!parsed.options) return parsed.status;
  try {
    return prepare(*parsed.options);
  } catch (const RunFailure& failure) {
    write_unchecked(kStderr, failure.location_line() + "\n" + failure.error_line() + "\n");
  } catch (const AermetError& error) {
    write_unchecked(kStderr, std::string(kProgram) + error.text + "\n");
  }
  return kExitError;
}

}  // namespace korvadelin::aermet
