/*
 * Turns a phrase's code and a few facts into finished English or Chinese text. The phrases lie in
 * one constant table in the order of ReportWord, so a lookup is a plain index with no search, and
 * a compile-time check keeps table and enum in step. report_word picks the template for one
 * language and has qa::fill_words put the facts in; report_words does so for both languages with
 * the same facts. To add a phrase, put its code in the enum and its entry in the table at the same
 * position.
 */
#include "aermet/report_words.h"

#include <array>
#include <span>

namespace korvadelin::aermet {
namespace {

// One phrase in both languages. The templates are views of string literals, so they last as long
// as the program and the table owns no memory.
struct Entry {
  // Not needed for the lookup itself, which goes by position. It is there so that in_order() can
  // compare the entry's place with its code.
  ReportWord id;
  // The names in braces are the keys of the facts the caller gives, so renaming one here means
  // changing the callers as well.
  std::string_view english;
  // Uses the same fact names as the English, in whatever order the sentence needs. Where the
  // English chooses between two forms, as in {sectors#sector|sectors}, the Chinese has plain
  // {sectors}, because its nouns do not change with number.
  std::string_view chinese;
};

using W = ReportWord;
// The size comes from kCount, the enum's last member, so it grows with each new code. One entry
// too many does not compile. One too few would compile by itself, since the last place is then
// filled with an empty entry whose id is 0, the code of kTitle; in_order() finds that, because 0
// is not the entry's position.
constexpr std::array<Entry, static_cast<std::size_t>(W::kCount)> kWords{{
    {W::kTitle, "Meteorological data report", "氣象資料報告"},
    {W::kGenerated, "Written by {program} for the files of {dir}",
     "由 {program} 為 {dir} 的檔案產生"},
    {W::kStationSection, "Station and provenance", "測站與來源"},
    {W::kSurfaceStation, "Surface station", "地面測站"},
    {W::kUpperAirStation, "Upper-air station", "探空測站"},
    {W::kDistanceBearing, "Distance and bearing, surface to upper air",
     "地面站至探空站的距離與方位"},
    {W::kUtcOffset, "Local standard time ahead of UTC", "當地標準時間與 UTC 的時差"},
    {W::kAnemometer, "Anemometer height", "風速計高度"},
    {W::kPosition, "{id}, {latitude} {longitude}, {elevation} m",
     "{id}，{latitude} {longitude}，標高 {elevation} 公尺"},
    {W::kDistanceValue, "{km} km, {degrees}°", "{km} 公里，方位角 {degrees}°"},
    {W::kHoursAhead, "{hours} h", "{hours} 小時"},
    {W::kPeriodDates, "{first} – {last} ({hours} h)", "{first} 至 {last}（{hours} 小時）"},
    {W::kPeriodQuarters, "{first_year} Q{first_quarter} – {last_year} Q{last_quarter} ({hours} h)",
     "{first_year} 年第 {first_quarter} 季至 {last_year} 年第 {last_quarter} 季（{hours} 小時）"},
    {W::kOptions, "Control file option", "控制檔選項"},
    {W::kAnemometerGiven, "{height} m, given", "{height} 公尺，已指定"},
    {W::kAnemometerAssumed, "{height} m, assumed (not given)", "{height} 公尺，假設值（未指定）"},
    {W::kPeriod, "Period", "期間"},
    {W::kReleaseNamed, "AERMET release, as the .SFC names it", "AERMET 版本（.SFC 所記）"},
    {W::kRoute, "Route", "執行路線"},
    {W::kSoundingWindow,
     "Morning sounding {utc} UTC ({local} local), window {begin} to {end} h from sunrise",
     "早晨探空 UTC {utc} 時（當地 {local} 時），視窗為日出前後 {begin} 至 {end} 小時"},
    {W::kNoSoundingWindow, "AERMET's default window", "AERMET 的預設視窗"},
    {W::kSiteSource, "Site characteristics: {periods}, {sectors#sector|sectors}",
     "地表特性：{periods}，{sectors} 個扇區"},
    {W::kAsosYes, "ASOS station: AERMET adjusts the wind speeds", "ASOS 測站：AERMET 調整風速"},
    {W::kAsosNo, "Not an ASOS station: no wind-speed adjustment", "非 ASOS 測站：不調整風速"},
    {W::kProgram, "Program", "程式"},
    {W::kUnknownWithoutRun, "not known without the run (--check)", "僅檢查資料夾時無從得知"},
    {W::kSiteSection, "Site characteristics applied", "採用的地表特性"},
    {W::kSitePeriod, "Period", "期間"},
    {W::kSiteSector, "Sector (degrees)", "扇區（度）"},
    {W::kAlbedo, "Albedo", "反照率"},
    {W::kBowen, "Bowen ratio", "鮑文比"},
    {W::kRoughness, "Roughness (m)", "粗糙度（公尺）"},
    {W::kScreeningSection, "Screening", "篩檢"},
    {W::kScreeningVerdict, "korvadelin-qa's verdict on the inputs: {verdict}",
     "korvadelin-qa 對輸入檔的判定：{verdict}"},
    {W::kScreeningNone, "The inputs' verdict is known only after a run (--run)",
     "輸入檔的判定須以 --run 執行才能得到"},
    {W::kReplaced,
     "Substituted: {hours#hour|hours} ({aermet} values by AERMET, {own} by korvadelin-aermet)",
     "替補：{hours} 小時（AERMET {aermet} 個數值，korvadelin-aermet {own} 個）"},
    {W::kCompletenessSection, "Completeness", "完整度"},
    {W::kQuarter, "Quarter", "季"},
    {W::kQuarterOf, "{year} Q{quarter}", "{year} 年第 {quarter} 季"},
    {W::kWholePeriod, "Whole period", "全期"},
    {W::kHours, "Hours", "小時"},
    {W::kCalm, "Calm", "靜風"},
    {W::kMissing, "Missing", "缺測"},
    {W::kComplete, "Complete to AERMOD (%)", "AERMOD 完整度 (%)"},
    {W::kObserved, "Observed before substitution (%)", "替補前觀測完整度 (%)"},
    {W::kSubstituted, "Hours substituted", "替補小時"},
    {W::kQuarterBound, "Each quarter must reach {bound} %, as AERMOD counts it and as observed",
     "每一季的 AERMOD 完整度與觀測完整度都須達 {bound} %"},
    {W::kMonthHeatmap, "Hours complete to AERMOD, month by year (diagnostic)",
     "各年各月的 AERMOD 完整度（診斷用）"},
    {W::kMonthLegend, "Share of the month's hours that AERMOD reads as valid or calm",
     "該月 AERMOD 視為有效或靜風的小時比例"},
    {W::kMissingCausesTitle, "Hours missing to AERMOD, by cause", "AERMOD 缺測小時的原因"},
    {W::kCause, "Cause", "原因"},
    {W::kCauseAbsent, "Absent from the surface input", "地面輸入檔中沒有該小時"},
    {W::kCauseWind, "Wind missing", "風缺測"},
    {W::kCauseTemperature, "Temperature missing", "溫度缺測"},
    {W::kCauseCloudCover, "Cloud cover missing (convective computation)",
     "雲量缺測（對流計算所需）"},
    {W::kCauseNoMorningSounding, "No convective mixing height: no morning sounding",
     "沒有對流混合層高度：缺早晨探空"},
    {W::kCauseOther, "Other", "其他"},
    {W::kCausesTotal, "All missing hours", "缺測小時合計"},
    {W::kDaysWithoutHeight, "{days#day|days} without a convective mixing height",
     "{days} 天沒有對流混合層高度"},
    {W::kWindSection, "Wind", "風"},
    {W::kWindWhole, "Whole period", "全期"},
    {W::kSeasonWinter, "Winter", "冬季"},
    {W::kSeasonSpring, "Spring", "春季"},
    {W::kSeasonSummer, "Summer", "夏季"},
    {W::kSeasonAutumn, "Autumn", "秋季"},
    {W::kWindNote,
     "From the .SFC's reference wind, as AERMOD uses it: after AERMET's ASOS adjustment and "
     "direction randomisation; seasons as AERMET maps months for the station's hemisphere",
     "取自 .SFC 的參考風（AERMOD 所用）：已含 AERMET 的 ASOS 調整與風向隨機化；季節依 AERMET "
     "對測站所在半球的月份對應"},
    {W::kSpeedClass, "Wind speed (m/s)", "風速（m/s）"},
    {W::kShare, "Share (%)", "比例 (%)"},
    {W::kLayerSection, "Boundary layer", "邊界層"},
    {W::kMixingHeightHour, "Mixing height by hour of day (mean, m)",
     "各時混合層高度（平均，公尺）"},
    {W::kConvectiveHeight, "Convective (Zic)", "對流 (Zic)"},
    {W::kMechanicalHeight, "Mechanical (Zim)", "機械 (Zim)"},
    {W::kStabilityHour, "Stable and convective hours by hour of day (from L)",
     "各時穩定與對流小時比例（依 L）"},
    {W::kStable, "Stable (L > 0)", "穩定 (L > 0)"},
    {W::kConvective, "Convective (L < 0)", "對流 (L < 0)"},
    {W::kUnknownStability, "L missing", "L 缺測"},
    {W::kHeatFluxHour, "Sensible heat flux by hour of day (mean, W/m²)",
     "各時可感熱通量（平均，W/m²）"},
    {W::kFrictionHour, "Friction velocity u* by hour of day (mean, m/s)",
     "各時摩擦速度 u*（平均，m/s）"},
    {W::kTemperatureMonthHour, "Temperature by month and hour (mean, °C)",
     "各月各時溫度（平均，°C）"},
    {W::kSpeedMonthHour, "Wind speed by month and hour (mean, m/s)", "各月各時風速（平均，m/s）"},
    {W::kHourOfDay, "Hour of day", "時"},
    {W::kVerificationSection, "Verification", "驗證"},
    {W::kAermetMessages, "AERMET's messages: {errors} errors, {warnings} warnings",
     "AERMET 訊息：錯誤 {errors} 則，警告 {warnings} 則"},
    {W::kAermetMessagesUnknown, "AERMET's messages: not read without the run (--check)",
     "AERMET 訊息：僅檢查資料夾時不讀取"},
    {W::kSequenceSound,
     "AERMOD's reading rule: every hour of the period once and in order ({hours#hour|hours})",
     "AERMOD 的讀取規則：期間內每一小時恰出現一次且依序（{hours} 小時）"},
    {W::kSequenceFault,
     "AERMOD's reading rule: FAIL, out of sequence ({gaps} absent, {duplicates} duplicate, "
     "{backward} backward)",
     "AERMOD 的讀取規則：FAIL，小時不連續（缺 {gaps}、重複 {duplicates}、倒退 {backward}）"},
    {W::kPflMatches, "The .PFL holds the .SFC's hours, in the same order",
     ".PFL 與 .SFC 的小時相同且順序一致"},
    {W::kPflDiffers, "FAIL: the .PFL's {pfl} hours are not the .SFC's {sfc}",
     "FAIL：.PFL 的 {pfl} 小時與 .SFC 的 {sfc} 小時不一致"},
    {W::kFileName, "File", "檔案"},
    {W::kFileRole, "Role", "用途"},
    {W::kFileBytes, "Bytes", "位元組"},
    {W::kFileHours, "Hours (soundings)", "小時（探空數）"},
    {W::kRoleSurfaceInput, "Surface station file", "地面測站檔"},
    {W::kRoleUpperAirInput, "Upper-air station file", "探空測站檔"},
    {W::kRoleAermetData, "Written for AERMET", "為 AERMET 寫出"},
    {W::kRoleControl, "Control file", "控制檔"},
    {W::kRoleOutput, "METPREP output, read by AERMOD", "METPREP 輸出，供 AERMOD 讀取"},
}};

// Each entry sits at its code's place.
constexpr bool in_order() {
  // Walks the table once and stops at the first entry out of place. If kGenerated (1) and
  // kStationSection (2) changed places, position 1 would hold code 2 and the result would be
  // false. An entry left out in the middle shows at the same spot, because those after it all move
  // up by one.
  for (std::size_t n = 0; n < kWords.size(); ++n) {
    if (static_cast<std::size_t>(kWords[n].id) != n) return false;
  }
  return true;
}
// Stops the build when the table and the enum disagree. Without it, a misplaced entry would go
// unnoticed and print another phrase's words.
static_assert(in_order());

}  // namespace

// Both calls read the same facts, so the figures in the two languages cannot differ. Passing the
// list on copies no facts, as an initializer_list only refers to its elements.
ReportWords report_words(ReportWord word, std::initializer_list<qa::ReasonFact> facts) {
  // The order matters: both members are strings, so the compiler would accept the two languages
  // the wrong way round.
  return {report_word(word, qa::Language::kEnglish, facts),
          report_word(word, qa::Language::kChinese, facts)};
}

std::string report_word(ReportWord word, qa::Language language,
                        std::initializer_list<qa::ReasonFact> facts) {
  // The code is the index and is not checked here. kCount is no phrase and lies one past the last
  // entry, so it must not be passed.
  const Entry& entry = kWords[static_cast<std::size_t>(word)];
  // A view of the caller's facts, made from pointer and length without a copy. It is used only
  // within this call, while the list is still alive. Without facts it is empty, which suits
  // phrases that have no braces, such as kTitle.
  const std::span<const qa::ReasonFact> given(facts.begin(), facts.size());
  // English is chosen only for kEnglish; any other language value gets the Chinese. A count can
  // also choose the wording: kDaysWithoutHeight has "day" for one and "days" for more in its
  // English template.
  return qa::fill_words(language == qa::Language::kEnglish ? entry.english : entry.chinese, given);
}

}  // namespace korvadelin::aermet
