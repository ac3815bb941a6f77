// The words of korvadelin-aermet's completeness lines, after a run and in --check, and of the
// refusals of --check and of the sector and site files.
#include <array>

#include "qa/lines_tables.h"

namespace korvadelin::qa {
namespace {

using enum LineCode;

constexpr std::array kCheckLines{
    // Facts: hours, calm, missing, complete (percent), observed (1: the observed share is known),
    // observed_share, substituted.
    LineEntry{kQuarterCounts,
              "{hours} hours, {calm} calm, {missing} missing, {complete} % complete; "
              "{observed:|{observed_share} % observed, }{substituted} hours substituted",
              "{hours} 小時，靜風 {calm}，缺測 {missing}，完整度 {complete} %；{observed:|"
              "觀測完整度 {observed_share} %，}替補 {substituted} 小時"},
    LineEntry{kWholePeriodCounts, "  whole period: {counts}", "  全期：{counts}"},
    LineEntry{kQuarterOfYearCounts, "  {year} Q{quarter}: {counts}",
              "  {year} 第 {quarter} 季：{counts}"},
    LineEntry{kFigureComplete,
              "  complete: the hours AERMOD counts as valid, after every substitution; each "
              "quarter must reach {bound} %",
              "  完整度：AERMOD 視為有效的小時，已含所有替補；每一季都須達 {bound} %"},
    LineEntry{kFigureObserved,
              "  observed: the hours whose wind speed, wind direction and temperature were "
              "observed (calms included), before any substitution; each quarter must reach "
              "{bound} % too",
              "  觀測完整度：替補前風速、風向與溫度皆為觀測值的小時（含靜風）；每一季也須達 "
              "{bound} %"},
    LineEntry{kFigureNeedsRun,
              "  The figure before substitution counts the surface input's hours: it needs a run "
              "with --run",
              "  替補前的觀測完整度以地面輸入檔的小時計算，須以 --run 執行才能得到"},
    // Facts: gaps, duplicates, backward, kind (0 gap, 1 duplicate, 2 backward), at, after.
    LineEntry{kSfcOutOfSequence,
              "  FAIL: the .SFC's hours are out of sequence and AERMOD stops there: {gaps} hours "
              "absent, {duplicates} duplicate, {backward} backward; first {kind:a gap|a duplicate "
              "hour|a backward hour} at {at} after {after}",
              "  FAIL：.SFC 的小時不連續，AERMOD 會在該處停止：缺 {gaps} 小時、重複 {duplicates} "
              "小時、倒退 {backward} 小時；第一處為 {after} 之後 {at} 的{kind:缺漏|重複的小時|"
              "倒退的小時}"},
    // Facts: at (the line), file, bound (the longest line a met file has) or n (how many lines).
    LineEntry{kMetLineTooLong,
              "  FAIL: line {at} of {file} is longer than {bound} characters, longer than any "
              "line of a met file; it is read no further",
              "  FAIL：{file} 第 {at} 行超過 {bound} 個字元，比任何氣象檔的行都長；此檔不再往下讀"},
    LineEntry{kMetLineUnreadable,
              "  FAIL: line {at} of {file} is not a line AERMOD can read, and it stops there (ME "
              "E510); {n} such lines",
              "  FAIL：{file} 第 {at} 行 AERMOD 無法讀取，會在該處停止（ME E510）；共 {n} 行"},
    // Facts: at (the .PFL's line), file, hour (its hour), expected (the .SFC's hour), levels
    // (the most AERMOD takes in an hour).
    LineEntry{kPflOtherHour,
              "  FAIL: line {at} of {file} is hour {hour} where the .SFC has hour {expected}: the "
              ".PFL must hold the .SFC's hours in the same order, and AERMOD stops there (ME E456)",
              "  FAIL：{file} 第 {at} 行是 {hour}，而 .SFC 此處是 {expected}：.PFL 須依 .SFC "
              "的順序逐時對應，AERMOD 會在該處停止（ME E456）"},
    LineEntry{kPflEndsEarly,
              "  FAIL: {file} ends at line {at} without the levels of hour {expected} of the "
              ".SFC: AERMOD processes the hours before it only",
              "  FAIL：{file} 在第 {at} 行結束，缺 .SFC 第 {expected} 時的各層資料：AERMOD "
              "只處理其前的小時"},
    LineEntry{kPflBeyond, "  FAIL: line {at} of {file} is hour {hour}, after the .SFC's last hour",
              "  FAIL：{file} 第 {at} 行是 {hour}，在 .SFC 最後一個小時之後"},
    LineEntry{kPflTooManyLevels,
              "  FAIL: line {at} of {file} is a level of hour {hour} beyond the {levels} that "
              "AERMOD takes in an hour (ME E465)",
              "  FAIL：{file} 第 {at} 行是 {hour} 超過 AERMOD 每小時上限 {levels} 層的一層（ME "
              "E465）"},
    LineEntry{kSfcEmpty, "  FAIL: the .SFC holds no hour", "  FAIL：.SFC 沒有任何小時"},
    LineEntry{kEveryDayHasHeight, "Every day has a convective mixing height.",
              "每一天都有對流混合層高度。"},
    LineEntry{kDaysWithoutHeight,
              "{n} days without a convective mixing height ({hours} daytime hours that AERMOD "
              "counts as missing): {listed}",
              "{n} 天沒有對流混合層高度（{hours} 個白天小時，AERMOD 視為缺測）：{listed}"},
    LineEntry{kCompletenessHeader,
              "Completeness as AERMOD counts it, {sfc} (AERMET {version}, upper air {upper_air}, "
              "surface {surface}, {latitude} {longitude}):",
              "依 AERMOD 的算法計算的完整度，{sfc}（AERMET {version}，探空站 {upper_air}，地面站 "
              "{surface}，{latitude} {longitude}）："},
    LineEntry{kVersionMissing,
              "  FAIL: the .SFC's header names no AERMET version, and AERMOD 21112 refuses it (ME "
              "E395)",
              "  FAIL：.SFC 的標頭沒有 AERMET 版本，AERMOD 21112 不接受（ME E395）"},
    LineEntry{kVersionRefused,
              "  FAIL: AERMOD 21112 refuses the .SFC's header: AERMET version '{version}' is not "
              "one it reads (ME E395)",
              "  FAIL：AERMOD 21112 不接受 .SFC 的標頭：AERMET 版本 '{version}' "
              "不是它可讀的版本（ME E395）"},
    LineEntry{kVersionOutdated,
              "  WARN: AERMOD 21112 takes AERMET version '{version}' as outdated (ME W396)",
              "  WARN：AERMOD 21112 視 AERMET 版本 '{version}' 為過時版本（ME W396）"},
    LineEntry{kOldVersion,
              "  WARN: AERMOD 21112 refuses the files of AERMET {version} (ME E395, an "
              "incompatible version); use AERMET 16216 or 24142",
              "  WARN：AERMOD 21112 不接受 AERMET {version} 的檔案（ME E395，版本不相容）；請改用 "
              "AERMET 16216 或 24142"},
    LineEntry{kPeriodEndsWithinDay,
              "  WARN: the period ends at {last}, not at hour 24 of a day: METPREP writes whole "
              "days, so the run that wrote these files may have stopped early",
              "  WARN：資料期間止於 {last}，不是某日的第 24 時：METPREP "
              "都寫出整日，寫出這些檔案的執行可能提早中止"},
    LineEntry{kQuarterUnder, "  WARN: {year} Q{quarter} is {share} % complete, under {bound} %",
              "  WARN：{year} 第 {quarter} 季完整度 {share} %，低於 {bound} %"},
    LineEntry{
        kQuarterObservedUnder,
        "  WARN: {year} Q{quarter} is {share} % observed before substitution, under {bound} %",
        "  WARN：{year} 第 {quarter} 季替補前的觀測完整度 {share} %，低於 {bound} %"},
    LineEntry{kCannotReadFolder, "cannot read '{dir}': {error}", "無法讀取資料夾 {dir}：{error}"},
    LineEntry{kCheckNoFolder, "--check names no folder", "--check 未指定資料夾"},
    // Facts: dir, sfc and pfl (how many of each the folder holds).
    LineEntry{kNotOneSfcPfl,
              "'{dir}' must hold one .SFC and one .PFL file; it holds {sfc} and {pfl}",
              "資料夾 {dir} 必須恰有一個 .SFC 檔與一個 .PFL 檔，現有 {sfc} 個與 {pfl} 個"},
    LineEntry{kCannotReadOutputs, "cannot read '{sfc}' or '{pfl}'", "無法讀取 {sfc} 或 {pfl}"},
    LineEntry{kFlaggedSubstitutions,
              "Substituted by AERMET, as the .SFC's flags say: {hours} hours ({values} values); "
              "hours 24 copied from hour 23 and korvadelin-aermet's fills are listed by a run, in "
              "{file}",
              "依 .SFC 的替補旗標，AERMET 替補 {hours} 小時（{values} 個數值）；由第 23 時複製的"
              "第 24 時與 korvadelin-aermet 的補值，由執行時列於 {file}"},
    LineEntry{kCheckUnsound, "AERMOD cannot read {sfc} and {pfl} whole (see the FAIL lines above).",
              "AERMOD 無法完整讀取 {sfc} 與 {pfl}（見上方 FAIL）。"},
    LineEntry{kCheckIncomplete, "A quarter is under {bound} % complete, as AERMOD counts it.",
              "有一季的完整度低於 {bound} %。"},
    LineEntry{kCheckComplete, "Every quarter is at least {bound} % complete.",
              "每一季的完整度都至少 {bound} %。"},
    // Facts: path, line, error (the words of the fault, below).
    LineEntry{kSectorLineFault, "{path}:{line}: {error}",
              "風向扇區檔 {path} 第 {line} 行有誤：{error}"},
    LineEntry{kSectorBound, "more than {bound} sectors", "超過 {bound} 個扇區"},
    LineEntry{kNoSector, "{path}: no sector", "風向扇區檔 {path} 沒有任何扇區"},
    // Facts: path, line (0: the file as a whole), error (the words of the fault, below).
    LineEntry{kSiteFault, "{line:{path}|{path}:{line}}: {error}",
              "地表特性檔 {path}{line: | 第 {line} 行}有誤：{error}"},
    LineEntry{kByteOrderMark,
              "'{path}' begins with a byte order mark (bytes EF BB BF); save it as plain text "
              "without one",
              "{path} 開頭有位元組順序標記 (BOM, EF BB BF)；請存成不含 BOM 的純文字"},
    // Facts: albedo (1: the albedo is refused, 0: the Bowen ratio), release.
    LineEntry{kSiteValueRule,
              "{albedo:a Bowen ratio|an albedo} of 0 or below, which AERMET "
              "{release} refuses",
              "AERMET {release} 不接受 0 或負值的{albedo:波文比|反照率}"},
    // Facts: option (--albedo or --bowen), value, refusal (the rule above).
    LineEntry{kSiteValueRefused, "{option} {value}: {refusal}", "{option} {value}：{refusal}"},
    // The words of the number checks of options, sector files and site files. Facts: text (as
    // written), low, high, unit (0 none, 1 degrees, 2 metres, 3 hours).
    LineEntry{kNotPlainDecimal, "'{text}' is not a plain decimal number",
              "「{text}」不是一般的十進位數字"},
    LineEntry{kOutsideRange, "'{text}' is outside {low} to {high}{unit:| degrees| metres| hours}",
              "「{text}」不在 {low} 至 {high}{unit: | 度| 公尺| 小時}之間"},
    // The words of a sector file's and a site file's faults, to stand in kSectorLineFault and
    // kSiteFault. Facts: count (fields on the line).
    LineEntry{kSectorFields, "expected START END ALBEDO BOWEN ROUGHNESS, got {count} fields",
              "應有 START END ALBEDO BOWEN ROUGHNESS 五欄，卻有 {count} 欄"},
    LineEntry{kSiteNotKeyword, "'{keyword}' is not FREQ_SECT, SECTOR or SITE_CHAR",
              "「{keyword}」不是 FREQ_SECT、SECTOR 或 SITE_CHAR"},
    // Facts: keyword, wanted (fields it takes), count (fields given).
    LineEntry{kSiteFieldCount, "{keyword} takes {wanted} fields, not {count}",
              "{keyword} 應有 {wanted} 欄，而非 {count} 欄"},
    LineEntry{kSiteSecondFreqSect, "a second FREQ_SECT", "出現第二個 FREQ_SECT"},
    LineEntry{kSiteBeforeFreqSect, "{keyword} before FREQ_SECT", "{keyword} 出現在 FREQ_SECT 之前"},
    LineEntry{kSiteNoFreqSect, "no FREQ_SECT line", "沒有 FREQ_SECT 行"},
    LineEntry{kSiteNotFrequency, "'{text}' is not ANNUAL, SEASONAL or MONTHLY",
              "「{text}」不是 ANNUAL、SEASONAL 或 MONTHLY"},
    // Facts: what (0 the number of sectors, 1 a sector, 2 a period), text, highest.
    LineEntry{kSiteIndexRange,
              "{what:the number of sectors|sector|period} '{text}' is not 1 to {highest}",
              "{what:扇區數|扇區編號|時段編號}「{text}」不在 1 至 {highest} 之間"},
    LineEntry{kSiteSectorTwice, "sector {sector} is defined twice", "扇區 {sector} 重複定義"},
    LineEntry{kSiteNoSectorLine, "sector {sector} has no SECTOR line",
              "扇區 {sector} 沒有 SECTOR 行"},
    LineEntry{kSiteGivenTwice, "period {period}, sector {sector} is given twice",
              "時段 {period}、扇區 {sector} 重複給定"},
    // Facts: kind (0 a period of the whole year, 1 a season, 2 a month), period, sector.
    LineEntry{kSiteNoSiteChar,
              "{kind:period|season|month} {period} has no SITE_CHAR line for sector {sector}",
              "{kind:時段|季節|月份} {period} 沒有扇區 {sector} 的 SITE_CHAR 行"},
    // Facts: sector, at (degrees).
    LineEntry{kSectorNoWidth,
              "sector {sector} starts and ends at {at}; the whole circle is 0 to 360",
              "扇區 {sector} 的起點與終點同為 {at}；整圈是 0 至 360"},
    // Facts: sector, end, next (the next sector's start), gap (1 a gap, 0 an overlap).
    LineEntry{kSectorJoin,
              "sector {sector} ends at {end} but the next sector starts at {next}: "
              "{gap:an overlap|a gap}",
              "扇區 {sector} 止於 {end}，下一個扇區卻始於 {next}：{gap:重疊|有缺口}"},
    LineEntry{kSectorCover, "the sectors cover {degrees} degrees, not 360",
              "各扇區合計 {degrees} 度，而非 360 度"},
    // Facts: start, last (the last sector's number), release.
    LineEntry{kSectorFirstStart,
              "sector 1 starts at {start}, neither at 0 nor where sector {last} ends (AERMET "
              "{release} takes them by number)",
              "扇區 1 始於 {start}，既非 0，也非扇區 {last} 的終點（AERMET {release} 依編號讀取"
              "扇區）"},
    // Facts: last, end, release.
    LineEntry{kSectorLastEnd,
              "sector 1 starts at 0 but sector {last} ends at {end}, not at 360 (AERMET {release} "
              "takes them by number)",
              "扇區 1 始於 0，扇區 {last} 卻止於 {end}，而非 360（AERMET {release} 依編號讀取"
              "扇區）"},
    // Facts: sector, start, previous, end (where the previous ends), release.
    LineEntry{kSectorOrder,
              "sector {sector} starts at {start}, not where sector {previous} ends ({end}) "
              "(AERMET {release} takes them by number)",
              "扇區 {sector} 始於 {start}，而非扇區 {previous} 的終點 ({end})（AERMET {release} "
              "依編號讀取扇區）"},
};
static_assert(consecutive(kCheckLines));

}  // namespace

std::span<const LineEntry> check_lines() { return kCheckLines; }

}  // namespace korvadelin::qa
