// The words of korvadelin-aermet's console lines and refusals.
#include <array>

#include "qa/lines_tables.h"

namespace korvadelin::qa {
namespace {

using enum LineCode;

// Holds the console wording as a compile-time table: each entry pairs a LineCode with an English
// and a Chinese text. Facts stand in braces by name, so the two languages may order them
// differently, as kFilledOwn does. A fact followed by a colon picks one of the alternatives split
// by bars, counted from 0, and an alternative can hold facts itself. Some entries are phrases set
// into others: with limit 2, kPeriodWords gives " up to {to}", which becomes {period} in
// kNoHourInPeriod. Its leading space belongs to the phrase, so limit 0 leaves no stray blank. The
// table leaves the file through aermet_lines().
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

    // Facts: path, error (the system's words).
    LineEntry{kCannotRead, "cannot read '{path}': {error}", "無法讀取 {path}：{error}"},
    LineEntry{kSeasonsAsMonths,
              "Seasons: AERMET {release} takes season 1 as December to February wherever the "
              "station is; for this southern station the seasonal table goes to METPREP as "
              "months, winter (season 1) June to August",
              "季節：AERMET {release} 不論測站位置都把第 1 季當作 12 月至 2 月；此南半球測站的"
              "季節表以月份寫入 METPREP，冬季（第 1 季）為 6 月至 8 月"},
    // Facts: first and last (the data's years), release, lowest and highest (the years carried).
    LineEntry{kYearsRefused,
              "the data run from {first}-{last}, and AERMET {release} takes only the years "
              "{lowest}-{highest}",
              "資料年份為 {first}-{last}，AERMET {release} 只能處理 {lowest}-{highest} 年"},
    // Facts: path, period (kPeriodWords).
    LineEntry{kNoSoundingInPeriod,
              "'{path}' holds no complete sounding{period}, and AERMET needs one",
              "探空檔 '{path}'{period}沒有完整的探空"},
    LineEntry{kNoHourInPeriod, "'{path}' holds no hour{period}",
              "地面檔 '{path}'{period}沒有任何資料"},
    LineEntry{kSubstituted,
              "Substituted: {hours} hours ({values} values): {aermet} by AERMET, {own} by "
              "korvadelin-aermet; see {file}",
              "替補：{hours} 小時（{values} 個數值）：AERMET {aermet} 個，korvadelin-aermet {own} "
              "個；見 {file}"},
    LineEntry{kWritten, "Written: {sfc} ({sfc_hours} hours), {pfl} ({pfl_hours} hours)",
              "已寫出：{sfc}（{sfc_hours} 小時）、{pfl}（{pfl_hours} 小時）"},
    LineEntry{kCalmHours,
              "Calm hours: {sfc} in the .SFC, {input} in the surface input; quarters in {file}",
              "靜風小時：.SFC 中 {sfc} 小時，地面輸入中 {input} 小時；各季完整度見 {file}"},
    // Facts: has_soundings and has_hours (0: AERMET did not report the count), soundings, hours.
    LineEntry{kExtractedAndRead,
              "Soundings extracted: {has_soundings:not reported|{soundings}}; surface hours read: "
              "{has_hours:not reported|{hours}}",
              "擷取探空：{has_soundings:未報告|{soundings}}；讀入地面小時：{has_hours:未報告|"
              "{hours}}"},
    LineEntry{kMessageCounts, "Messages: {errors} E, {warnings} W",
              "訊息：錯誤 (E) {errors} 則，警告 (W) {warnings} 則"},
    LineEntry{kReminderAnemometer, "Anemometer height: assumed {height} m, not given",
              "風速計高度：假設為 {height} 公尺，未指定"},
    LineEntry{kReminderIgnoredChecks,
              "The inputs FAIL the checks of korvadelin-qa (run with --ignore-checks):",
              "輸入檔未通過 korvadelin-qa 的檢查（以 --ignore-checks 執行）："},
    // Facts: known (1: a stage said where it stopped), stopped, sfc, pfl.
    LineEntry{kUnclean,
              "AERMET did not finish cleanly: {known:it wrote no {sfc} and {pfl}|{stopped}}",
              "AERMET 未順利完成：{known:沒有寫出 {sfc} 與 {pfl}|{stopped}}"},
    LineEntry{
        kRunUnsound,
        "AERMET finished, but AERMOD cannot read its output whole (see the FAIL lines above).",
        "AERMET 執行完畢，但 AERMOD 無法完整讀取其輸出（見上方 FAIL）。"},
    LineEntry{kRunIncomplete,
              "AERMET finished successfully, but a quarter is under {bound} % complete, as AERMOD "
              "counts it or as observed before substitution.",
              "AERMET 執行成功，但有一季的完整度（AERMOD 的算法或替補前的觀測）低於 {bound} %。"},
    LineEntry{kRunComplete, "AERMET finished successfully.", "AERMET 執行成功。"},
    LineEntry{kFilledOwn, "Filled by korvadelin-aermet: {own} values in {hours} hours; see {file}",
              "korvadelin-aermet 補值：{hours} 小時共 {own} 個數值；見 {file}"},
    LineEntry{kReportWritten, "Report for the reviewer: {path}", "審查用報告：{path}"},
    LineEntry{kPreparing, "Preparing AERMET {release} input in {dir}",
              "準備 AERMET {release} 的輸入檔於 {dir}"},
    // Facts: dir, listed (the files found).
    LineEntry{kEarlierRunFiles,
              "'{dir}' holds files of an earlier run ({listed}); give --force to write over them",
              "輸出資料夾 '{dir}' 內已有先前執行的檔案（{listed}）；要覆寫請加上 --force"},
    LineEntry{kRemovedEarlier, "Removed the files of an earlier run: {listed}",
              "已移除先前執行的檔案：{listed}"},
    LineEntry{kInputIsOutput, "'{input}' is the output file {path}",
              "輸入檔 {input} 就是輸出檔 {path}"},
    LineEntry{kInputChecks, "Input checks: {verdict}", "輸入檢查：{verdict}"},
    LineEntry{kInputsFailRefused,
              "the inputs FAIL the checks of korvadelin-qa; AERMET is not prepared (give "
              "--ignore-checks to go on anyway):",
              "輸入檔未通過 korvadelin-qa 的檢查，不準備 AERMET 的執行（要照樣執行請加上 "
              "--ignore-checks）："},
    LineEntry{kInputChecksIgnored, "Input checks: FAIL, going on as --ignore-checks asks:",
              "輸入檢查：未通過，依 --ignore-checks 照樣進行："},
    LineEntry{
        kLeftAside,
        "  Left aside, as they judge only the converter's own soundings (this run writes "
        "its own, below): {codes}",
        "  不予採計，因為只涉及轉換程式自己組成的探空（本次執行自行組成探空，見下）：{codes}"},
    LineEntry{kControlFiles, "Control files: {listed}", "控制檔：{listed}"},
    LineEntry{kToRunAermet,
              "To run AERMET {release}, in {dir}:", "執行 AERMET {release}，於 {dir}："},
    LineEntry{kOrGiveRun, "or give --run AERMET_EXECUTABLE to run them and judge the run.",
              "或加上 --run AERMET執行檔，由本程式執行並判讀結果。"},

    // Facts: path or dir, error (the system's words).
    LineEntry{kCannotWrite, "cannot write '{path}': {error}", "無法寫入 {path}：{error}"},
    LineEntry{kNotAFolder, "'{dir}' is not a folder", "{dir} 不是資料夾"},
    LineEntry{kCannotCreate, "cannot create '{dir}': {error}", "無法建立資料夾 {dir}：{error}"},
    LineEntry{kCannotRemove, "cannot remove '{path}' of an earlier run: {error}",
              "無法移除先前執行的檔案 {path}：{error}"},
    LineEntry{
        kFolderBusy,
        "another korvadelin-aermet run is using '{dir}'; run again when it has ended, or "
        "write to another folder",
        "另一個 korvadelin-aermet 正在使用資料夾 {dir}；請待其結束後再執行，或改用其他資料夾"},
    // Facts: dir, path (the lock file), error.
    LineEntry{kLockCannotCreate,
              "cannot lock '{dir}' for this run: cannot create '{path}': {error}",
              "無法鎖定資料夾 {dir}：無法建立 {path}：{error}"},
    LineEntry{kLockNotRegular, "cannot lock '{dir}' for this run: '{path}' is not a regular file",
              "無法鎖定資料夾 {dir}：{path} 不是一般檔案"},
    LineEntry{kLockFailed, "cannot lock '{dir}' for this run: {error}",
              "無法鎖定資料夾 {dir}：{error}"},
    // Facts: parent, purpose (one of the two below), error.
    LineEntry{kCannotMakeScratch, "cannot make a scratch folder in '{parent}' {purpose}: {error}",
              "無法於 {parent} 建立{purpose}的暫存資料夾：{error}"},
    LineEntry{kScratchForProbe, "to ask AERMET its release", "詢問 AERMET 版本用"},
    LineEntry{kScratchForRun, "for this run's passing files", "存放本次執行中間檔案用"},
    // Facts: waiting (0 it could not be started, 1 not waited for), path, error.
    LineEntry{kCannotRunAermet, "{waiting:cannot run|cannot wait for} '{path}': {error}",
              "{waiting:無法執行|無法等待} AERMET {path}：{error}"},
    // Facts: path, seconds (the bound).
    LineEntry{kProbeTimedOut,
              "'{path}' did not end within {seconds} s when asked its release, on a job with "
              "nothing to do; it was stopped (--stage-timeout sets this bound)",
              "詢問版本時 AERMET {path} 未於 {seconds} 秒內結束，已將其終止（可用 --stage-timeout "
              "調整）"},
    // Facts: route, given (1: --release chose it).
    LineEntry{kReleaseNamedNone,
              "AERMET's release: the program named none; the {route} route{given: (give "
              "--release to choose another)| (--release)}",
              "AERMET 版本：程式未顯示版本；採用 {route} 的流程{given:（可用 --release "
              "選擇其他流程）|（--release）}"},
    // Facts: given (the route --release names), number (the release the program names).
    LineEntry{kReleaseMismatch,
              "--release {given} does not match the program, which is AERMET {number}",
              "--release {given} 與程式不符：該程式為 AERMET {number}"},
    LineEntry{kReleaseUntestedRefused,
              "the program is AERMET {number}, a release korvadelin-aermet has not tested; give "
              "--release 24142, 16216 or 11059 to choose its route",
              "該程式為 AERMET {number}，本程式未測試過此版本；請以 --release 24142、16216 或 "
              "11059 指定流程"},
    // Facts: number, route, known (1: the route is the newest one, by the release's number).
    LineEntry{kReleaseUntestedRuns,
              "AERMET {number} is a release korvadelin-aermet has not tested; it runs on the "
              "{route} route{known:| (24142 and later share its input formats, as far as is "
              "known)}",
              "AERMET {number} 是本程式未測試過的版本；採用 {route} 的流程{known:|（就目前所知，"
              "24142 及其後的版本輸入格式相同）}"},
    LineEntry{kReleaseNamed, "AERMET's release, as the program names it: {number}",
              "AERMET 版本（由程式讀出）：{number}"},
    LineEntry{kStagesOneAndTwo, "stages 1 and 2 (extract, QA, METPREP)",
              "第一、二階段（擷取、品管、METPREP）"},
    LineEntry{kStageOne, "stage 1 (extract and QA)", "第一階段（擷取與品管）"},
    LineEntry{kStageTwo, "stage 2 (MERGE)", "第二階段（MERGE 合併）"},
    LineEntry{kStageThree, "stage 3 (METPREP)", "第三階段（METPREP）"},
    // Facts: stage (its title).
    LineEntry{kRunningStage, "Running {stage}...", "執行{stage}……"},
    LineEntry{kStageStillRunning, "  AERMET is still running {stage}: {elapsed} s",
              "  AERMET 仍在執行{stage}：已 {elapsed} 秒"},
    LineEntry{kFaultTimedOut,
              "AERMET's files did not change for {seconds} s, and it was stopped (--stage-timeout "
              "sets this bound)",
              "AERMET 的檔案 {seconds} 秒內沒有變化，已被停止（--stage-timeout 設定此上限）"},
    LineEntry{kFaultCannotWrite, "AERMET could not write its files: {error}",
              "AERMET 無法寫出其檔案：{error}"},
    LineEntry{kFaultSignal, "AERMET was ended by signal {signal}", "AERMET 被訊號 {signal} 終止"},
    LineEntry{kFaultStatus, "AERMET exited with status {status}",
              "AERMET 以結束狀態 {status} 結束"},
    LineEntry{kFaultNoReport, "AERMET wrote no report", "AERMET 沒有寫出報告"},
    LineEntry{kFaultNoSuccessLine, "AERMET wrote no success line", "AERMET 沒有寫出執行成功的訊息"},
    LineEntry{kFaultErrorMessages, "{n} E messages", "{n} 則錯誤 (E) 訊息"},
    LineEntry{kWroteNeither, "AERMET wrote neither {listed}", "AERMET 未寫出 {listed} 中任何一個"},
    LineEntry{kSeeFiles, "see {listed}", "請查看 {listed}"},
    // Facts: stage, fault and files (the phrases above).
    LineEntry{kStageStopped, "{stage}: {fault} ({files})", "{stage}未順利完成：{fault}（{files}）"},

    LineEntry{kAermetDescription,
              "Prepares an AERMET run from the two station files that korvadelin reads, and runs "
              "it with --run.",
              "korvadelin-aermet 由 korvadelin 的兩個測站輸入檔準備 AERMET 的執行，加上 --run "
              "即執行。"},
    LineEntry{kRunWithHelp, "Run with --help for more information.",
              "命令列有誤，請以 --help 查看用法。"},
};
// The check runs while compiling, which is possible because the table is constexpr, and a table
// that consecutive() turns down stops the build instead of reaching a running program. It takes
// the whole array, so an entry added, moved or removed above is checked again without a change
// here. Keep it after the table and inside the unnamed namespace's reach, where kAermetLines is
// visible.
static_assert(consecutive(kAermetLines));

}  // namespace

// The array has internal linkage, so other files reach the entries through this view. The span
// copies nothing: it points at an array with static storage, so it stays valid for the whole run
// and callers neither own nor free it. Its length comes from the std::array, whose size is deduced
// from the entries listed, so a new entry is included with no count to update. The elements are
// const, so a caller can read the words but not change them. As the table is a compile-time
// constant, the call also works during the start-up of other files' static objects.
std::span<const LineEntry> aermet_lines() { return kAermetLines; }

}  // namespace korvadelin::qa
