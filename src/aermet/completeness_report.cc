#include "aermet/completeness_report.h"

#include "aermet/aermet_rules.h"
#include "aermet/met_lines.h"

namespace korvadelin::aermet {
namespace {

std::string line(const std::string& english, const std::string& chinese) {
  return english + "\n  " + chinese + '\n';
}

std::string quarter_line(const QuarterCompleteness& q, bool whole) {
  const std::string substituted = std::to_string(q.substituted);
  std::string counts = std::to_string(q.hours) + " hours, " + std::to_string(q.calm) + " calm, " +
                       std::to_string(q.missing) + " missing, " + complete_percent(q) +
                       " % complete; ";
  std::string counts_zh = std::to_string(q.hours) + " 小時，靜風 " + std::to_string(q.calm) +
                          "，缺測 " + std::to_string(q.missing) + "，完整度 " +
                          complete_percent(q) + " %；";
  if (q.observed) {
    counts += observed_complete_percent(q) + " % observed, ";
    counts_zh += "觀測完整度 " + observed_complete_percent(q) + " %，";
  }
  counts += substituted + " hours substituted";
  counts_zh += "替補 " + substituted + " 小時";
  if (whole) return line("  whole period: " + counts, "  全期：" + counts_zh);
  const std::string year = std::to_string(q.year);
  return line("  " + year + " Q" + std::to_string(q.quarter) + ": " + counts,
              "  " + year + " 第 " + std::to_string(q.quarter) + " 季：" + counts_zh);
}

// What the two figures count.
std::string figures_lines(const Completeness& c) {
  const std::string bound = std::to_string(kCompletenessPercent) + " %";
  std::string text = line(
      "  complete: the hours AERMOD counts as valid, after every substitution; each quarter "
      "must reach " +
          bound,
      "  完整度：AERMOD 視為有效的小時，已含所有替補；每一季都須達 " + bound);
  if (c.whole.observed) {
    return text +
           line(
               "  observed: the hours whose wind speed, wind direction and temperature "
               "were observed (calms included), before any substitution; each quarter "
               "must reach " +
                   bound + " too",
               "  觀測完整度：替補前風速、風向與溫度皆為觀測值的小時（含靜風）；每一季也須達 " +
                   bound);
  }
  return text + line(
                    "  The figure before substitution counts the surface input's hours: it needs "
                    "a run with --run",
                    "  替補前的觀測完整度以地面輸入檔的小時計算，須以 --run 執行才能得到");
}

// The first line of a file that AERMOD cannot read, or that is longer than a met file's line.
std::string unreadable_lines(const std::optional<LineFault>& fault, std::int64_t count,
                             const std::string& file) {
  if (!fault) return "";
  const std::string at = std::to_string(fault->line);
  if (fault->too_long) {
    const std::string bound = std::to_string(kLongestMetLine);
    return line("  FAIL: line " + at + " of " + file + " is longer than " + bound +
                    " characters, longer than any line of a met file; it is read no further",
                "  FAIL：" + file + " 第 " + at + " 行超過 " + bound +
                    " 個字元，比任何氣象檔的行都長；此檔不再往下讀");
  }
  const std::string n = std::to_string(count);
  return line("  FAIL: line " + at + " of " + file +
                  " is not a line AERMOD can read, and it stops there (ME E510); " + n +
                  " such lines",
              "  FAIL：" + file + " 第 " + at +
                  " 行 AERMOD 無法讀取，會在該處停止（ME E510）；共 " + n + " 行");
}

// The first place where the .PFL parts from the .SFC's hours.
std::string profile_lines(const ProfileFault& f, const std::string& file) {
  const std::string at = std::to_string(f.line);
  const std::string hour = format_date_hour(f.at);
  const std::string expected = format_date_hour(f.expected);
  switch (f.kind) {
    case ProfileFault::kOtherHour:
      return line("  FAIL: line " + at + " of " + file + " is hour " + hour +
                      " where the .SFC has hour " + expected +
                      ": the .PFL must hold the .SFC's hours in the same order, and AERMOD stops "
                      "there (ME E456)",
                  "  FAIL：" + file + " 第 " + at + " 行是 " + hour + "，而 .SFC 此處是 " +
                      expected + "：.PFL 須依 .SFC 的順序逐時對應，AERMOD 會在該處停止（ME E456）");
    case ProfileFault::kEndsEarly:
      return line("  FAIL: " + file + " ends at line " + at + " without the levels of hour " +
                      expected + " of the .SFC: AERMOD processes the hours before it only",
                  "  FAIL：" + file + " 在第 " + at + " 行結束，缺 .SFC 第 " + expected +
                      " 時的各層資料：AERMOD 只處理其前的小時");
    case ProfileFault::kBeyond:
      return line("  FAIL: line " + at + " of " + file + " is hour " + hour +
                      ", after the .SFC's last hour",
                  "  FAIL：" + file + " 第 " + at + " 行是 " + hour + "，在 .SFC 最後一個小時之後");
    case ProfileFault::kTooManyLevels:
      break;
  }
  return line("  FAIL: line " + at + " of " + file + " is a level of hour " + hour +
                  " beyond the 50 that AERMOD takes in an hour (ME E465)",
              "  FAIL：" + file + " 第 " + at + " 行是 " + hour +
                  " 超過 AERMOD 每小時上限 50 層的一層（ME E465）");
}

std::string version_lines(const Completeness& c) {
  if (!c.header) return "";
  const std::string& version = c.header->version;
  switch (c.version) {
    case VersionVerdict::kAccepted:
      return "";
    case VersionVerdict::kRefused:
      return version.empty()
                 ? line(
                       "  FAIL: the .SFC's header names no AERMET version, and AERMOD 21112 "
                       "refuses it (ME E395)",
                       "  FAIL：.SFC 的標頭沒有 AERMET 版本，AERMOD 21112 不接受（ME E395）")
                 : line("  FAIL: AERMOD 21112 refuses the .SFC's header: AERMET version '" +
                            version + "' is not one it reads (ME E395)",
                        "  FAIL：AERMOD 21112 不接受 .SFC 的標頭：AERMET 版本 '" + version +
                            "' 不是它可讀的版本（ME E395）");
    case VersionVerdict::kOutdated:
      return line(
          "  WARN: AERMOD 21112 takes AERMET version '" + version + "' as outdated (ME W396)",
          "  WARN：AERMOD 21112 視 AERMET 版本 '" + version + "' 為過時版本（ME W396）");
    case VersionVerdict::kOlder:
      break;
  }
  return line("  WARN: AERMOD 21112 refuses the files of AERMET " + version +
                  " (ME E395, an incompatible version); use AERMET 16216 or 24142",
              "  WARN：AERMOD 21112 不接受 AERMET " + version +
                  " 的檔案（ME E395，版本不相容）；請改用 AERMET 16216 或 24142");
}

// METPREP writes whole days: a period that stops within one was cut short.
std::string period_end_line(const Completeness& c) {
  if (!c.ends_within_day) return "";
  const std::string last = format_date_hour(c.last_hour);
  return line("  WARN: the period ends at " + last +
                  ", not at hour 24 of a day: METPREP writes whole days, so the run that wrote "
                  "these files may have stopped early",
              "  WARN：資料期間止於 " + last +
                  "，不是某日的第 24 時：METPREP 都寫出整日，寫出這些檔案的執行可能提早中止");
}

std::string fault_lines(const Completeness& c, const std::string& sfc_name,
                        const std::string& pfl_name) {
  std::string text;
  if (c.first_fault) {
    const std::string at = format_date_hour(c.first_fault_at);
    const std::string after = format_date_hour(c.first_fault_after);
    const char* kinds[] = {"a gap", "a duplicate hour", "a backward hour"};
    const char* kinds_zh[] = {"缺漏", "重複的小時", "倒退的小時"};
    const auto kind = static_cast<std::size_t>(*c.first_fault);
    text += line("  FAIL: the .SFC's hours are out of sequence and AERMOD stops there: " +
                     std::to_string(c.gaps) + " hours absent, " + std::to_string(c.duplicates) +
                     " duplicate, " + std::to_string(c.backward) + " backward; first " +
                     kinds[kind] + " at " + at + " after " + after,
                 "  FAIL：.SFC 的小時不連續，AERMOD 會在該處停止：缺 " + std::to_string(c.gaps) +
                     " 小時、重複 " + std::to_string(c.duplicates) + " 小時、倒退 " +
                     std::to_string(c.backward) + " 小時；第一處為 " + after + " 之後 " + at +
                     " 的" + kinds_zh[kind]);
  }
  text += unreadable_lines(c.sfc_unreadable, c.unreadable_lines, sfc_name);
  text += unreadable_lines(c.pfl_unreadable, c.pfl_unreadable_lines, pfl_name);
  if (c.pfl_fault) text += profile_lines(*c.pfl_fault, pfl_name);
  if (!c.header || c.sfc_hours == 0) {
    text += line("  FAIL: the .SFC holds no hour", "  FAIL：.SFC 沒有任何小時");
  }
  return text;
}

std::string days_line(const Completeness& c) {
  if (c.days_without_height == 0) {
    return line("Every day has a convective mixing height.", "每一天都有對流混合層高度。");
  }
  std::string days;
  for (const std::string& day : c.first_days) days += (days.empty() ? "" : ", ") + day;
  if (c.days_without_height > static_cast<std::int64_t>(c.first_days.size())) days += ", ...";
  const std::string n = std::to_string(c.days_without_height);
  const std::string hours = std::to_string(c.convective_without_height);
  return line(n + " days without a convective mixing height (" + hours +
                  " daytime hours that AERMOD counts as missing): " + days,
              n + " 天沒有對流混合層高度（" + hours + " 個白天小時，AERMOD 視為缺測）：" + days);
}

}  // namespace

std::string completeness_report(const Completeness& c, const std::string& sfc_name,
                                const std::string& pfl_name) {
  std::string text;
  if (c.header) {
    const SfcHeader& h = *c.header;
    const std::string about = "AERMET " + h.version + ", upper air " + h.upper_air_id +
                              ", surface " + h.surface_id + ", " + h.latitude + ' ' + h.longitude;
    text += line("Completeness as AERMOD counts it, " + sfc_name + " (" + about + "):",
                 "依 AERMOD 的算法計算的完整度，" + sfc_name + "（AERMET " + h.version +
                     "，探空站 " + h.upper_air_id + "，地面站 " + h.surface_id + "，" + h.latitude +
                     ' ' + h.longitude + "）：");
  }
  text += figures_lines(c);
  for (const QuarterCompleteness& q : c.quarters) text += quarter_line(q, false);
  if (!c.quarters.empty()) text += quarter_line(c.whole, true);
  text += fault_lines(c, sfc_name, pfl_name);
  text += version_lines(c);
  text += period_end_line(c);
  const std::string bound = std::to_string(kCompletenessPercent) + " %";
  for (const QuarterCompleteness& q : c.quarters) {
    const std::string year = std::to_string(q.year);
    const std::string quarter = std::to_string(q.quarter);
    if (!meets_quarter_bound(q)) {
      text += line("  WARN: " + year + " Q" + quarter + " is " + complete_percent(q) +
                       " % complete, under " + bound,
                   "  WARN：" + year + " 第 " + quarter + " 季完整度 " + complete_percent(q) +
                       " %，低於 " + bound);
    }
    if (!meets_observed_bound(q)) {
      text += line("  WARN: " + year + " Q" + quarter + " is " + observed_complete_percent(q) +
                       " % observed before substitution, under " + bound,
                   "  WARN：" + year + " 第 " + quarter + " 季替補前的觀測完整度 " +
                       observed_complete_percent(q) + " %，低於 " + bound);
    }
  }
  return text + days_line(c);
}

CompletenessVerdict completeness_verdict(const Completeness& c) {
  if (!c.sound()) return CompletenessVerdict::kUnsound;
  for (const QuarterCompleteness& q : c.quarters) {
    if (!meets_quarter_bound(q) || !meets_observed_bound(q)) {
      return CompletenessVerdict::kIncomplete;
    }
  }
  return CompletenessVerdict::kComplete;
}

}  // namespace korvadelin::aermet
