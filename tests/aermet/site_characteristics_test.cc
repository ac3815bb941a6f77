// The site characteristics file in AERMET's keywords: what it holds, how it is checked against
// each release, and how seasons reach the releases that do not map them by hemisphere.
#include "aermet/site_characteristics.h"

#include <gtest/gtest.h>

#include "aermet/control_files.h"
#include "aermet/output_files.h"
#include "support.h"

namespace korvadelin::aermet {
namespace {

using testing::chinese_line;
using testing::holds_english_words;

// Four sectors, one row each for the four seasons, as a modeller keeps them.
const std::string kSeasonal =
    "** seasons, four sectors\n"
    "   FREQ_SECT  SEASONAL  4\n"
    "   SECTOR   1   0  90\n"
    "   SECTOR   2  90 180\n"
    "   SECTOR   3 180 270\n"
    "   SECTOR   4 270 360\n"
    "\n"
    "   SITE_CHAR  1 1 0.60 1.5 0.010\n   SITE_CHAR  1 2 0.61 1.5 0.011\n"
    "   SITE_CHAR  1 3 0.62 1.5 0.012\n   SITE_CHAR  1 4 0.63 1.5 0.013\n"
    "   SITE_CHAR  2 1 0.14 0.7 0.020\n   SITE_CHAR  2 2 0.14 0.7 0.021\n"
    "   SITE_CHAR  2 3 0.14 0.7 0.022\n   SITE_CHAR  2 4 0.14 0.7 0.023\n"
    "   SITE_CHAR  3 1 0.16 0.3 0.030\n   SITE_CHAR  3 2 0.16 0.3 0.031\n"
    "   SITE_CHAR  3 3 0.16 0.3 0.032\n   SITE_CHAR  3 4 0.16 0.3 0.033\n"
    "   SITE_CHAR  4 1 0.18 1.0 0.040\n   SITE_CHAR  4 2 0.18 1.0 0.041\n"
    "   SITE_CHAR  4 3 0.18 1.0 0.042\n   SITE_CHAR  4 4 0.18 1.0 0.043\n";

TEST(SiteCharacteristics, ReadsASeasonalTable) {
  // `at` takes the period first and then the sector, both counted from 1 as in the file, while the
  // `sectors` vector counts from 0. So `at(1, 3)` is the row "SITE_CHAR 1 3" with albedo 0.62, and
  // `sectors[3]` is SECTOR 4, which ends at 360.
  const SiteTable t = read_site_table(kSeasonal, "s.txt", Release::k16216);
  EXPECT_EQ(t.periods, Periods::kSeasonal);
  ASSERT_EQ(t.sectors.size(), 4u);
  EXPECT_DOUBLE_EQ(t.sectors[3].end, 360.0);
  EXPECT_DOUBLE_EQ(t.at(1, 3).albedo, 0.62);
  EXPECT_DOUBLE_EQ(t.at(3, 4).roughness, 0.033);
  EXPECT_DOUBLE_EQ(t.at(2, 1).bowen, 0.7);
  // A sector across north, in any order of lines.
  const SiteTable across = read_site_table(
      "FREQ_SECT ANNUAL 2\nSITE_CHAR 1 2 0.2 1 0.1\nSECTOR 2 180 330\nSECTOR 1 330 180\n"
      "SITE_CHAR 1 1 0.15 1 0.1\n",
      "a.txt", Release::k24142);
  // An annual table has the single period 1. Sector 1 runs from 330 through north to 180, which is
  // 210 degrees, and sector 2 covers the other 150. The row read here stands before both SECTOR
  // lines in the text.
  EXPECT_DOUBLE_EQ(across.at(1, 2).albedo, 0.2);
}

// Each fault names the file and line; the lines are those of kSeasonal with one change.
TEST(SiteCharacteristics, RefusesTablesAermetWouldMisread) {
  // Replaces the first match only, so `from` must be specific enough to hit the intended line.
  // Text that is not in kSeasonal makes `replace` throw std::out_of_range, so a stale case cannot
  // pass unnoticed.
  const auto changed = [](const std::string& from, const std::string& to) {
    std::string text = kSeasonal;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    Release release;
    const char* message;
  } cases[] = {
      {"gap", changed("SECTOR   2  90 180", "SECTOR   2  95 180"), Release::k24142,
       "s.txt:3: sector 1 ends at 90 but the next sector starts at 95: a gap"},
      {"overlap", changed("SECTOR   2  90 180", "SECTOR   2  80 180"), Release::k24142,
       "s.txt:3: sector 1 ends at 90 but the next sector starts at 80: an overlap"},
      {"season missing", changed("   SITE_CHAR  3 2 0.16 0.3 0.031\n", ""), Release::k24142,
       "s.txt:2: season 3 has no SITE_CHAR line for sector 2"},
      {"twice", changed("SITE_CHAR  3 2", "SITE_CHAR  3 1"), Release::k24142,
       "s.txt:17: period 3, sector 1 is given twice"},
      {"albedo", changed("0.63 1.5", "1.63 1.5"), Release::k24142,
       "s.txt:11: '1.63' is outside 0 to 1"},
      {"Bowen ratio of 0 for 16216", changed("0.63 1.5", "0.63 0"), Release::k16216,
       "s.txt:11: a Bowen ratio of 0 or below, which AERMET 16216 refuses"},
      {"negative Bowen ratio for 11059", changed("0.63 1.5", "0.63 -0.5"), Release::k11059,
       "s.txt:11: '-0.5' is outside 0 to 10"},
      {"roughness", changed("0.63 1.5 0.013", "0.63 1.5 0"), Release::k24142,
       "s.txt:11: '0' is outside 0.0001 to 5 metres"},
      {"unknown line", changed("** seasons, four sectors", "SEASONS 4"), Release::k24142,
       "s.txt:1: 'SEASONS' is not FREQ_SECT, SECTOR or SITE_CHAR"},
      {"fields", changed("SECTOR   4 270 360", "SECTOR   4 270"), Release::k24142,
       "s.txt:6: SECTOR takes 3 fields, not 2"},
      {"frequency", changed("SEASONAL", "WEEKLY"), Release::k24142,
       "s.txt:2: 'WEEKLY' is not ANNUAL, SEASONAL or MONTHLY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      read_site_table(c.text, "s.txt", c.release);
      // Reached only when the table is accepted, which would otherwise let the case pass without a
      // check.
      ADD_FAILURE() << "taken";
    } catch (const AermetError& error) {
      // The text holds the English line first and the Chinese one after the line break, so each is
      // checked separately.
      EXPECT_EQ(error.text.substr(0, error.text.find('\n')), c.message);
      EXPECT_NE(error.text.find("\n  地表特性檔 s.txt"), std::string::npos) << error.text;
      EXPECT_FALSE(holds_english_words(chinese_line(error.text), "s.txt")) << error.text;
    }
  }
}

// 24142 maps months to seasons by the station's hemisphere; for 11059 and 16216 a southern
// station's seasonal table is written as months, winter (season 1) June to August.
TEST(SiteCharacteristics, SeasonsByHemisphere) {
  // Indexed by month - 1. The southern list is the northern one moved by six months: January has
  // season 1 in the north and 3 in the south.
  const int north[] = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 1};
  const int south[] = {3, 3, 4, 4, 4, 1, 1, 1, 2, 2, 2, 3};
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(season_of_month(month, false), north[month - 1]) << month;
    EXPECT_EQ(season_of_month(month, true), south[month - 1]) << month;
  }
  const SiteTable seasons = read_site_table(kSeasonal, "s.txt", Release::k16216);
  // `true` stands for the southern hemisphere, as in `season_of_month` above.
  const SiteTable months = seasons_as_months(seasons, true);
  EXPECT_EQ(months.periods, Periods::kMonthly);
  // Each month takes the row of its season for the same sector: July reads season 1, January
  // season 3 and October season 2. A different field is checked each time.
  EXPECT_DOUBLE_EQ(months.at(7, 2).albedo, 0.61);       // July: winter
  EXPECT_DOUBLE_EQ(months.at(1, 2).bowen, 0.3);         // January: summer
  EXPECT_DOUBLE_EQ(months.at(10, 4).roughness, 0.023);  // October: spring

  RunPlan plan;
  plan.release = Release::k16216;
  plan.site = months;
  // The third control text is the one that carries the site characteristics.
  const std::string stage3 = control_texts(plan, route_for(Release::k16216))[2];
  EXPECT_NE(stage3.find("   FREQ_SECT  MONTHLY  4\n   SECTOR     1  0  90\n"), std::string::npos)
      << stage3;
  // July, sector 2 must carry all three values of the seasonal row "1 2".
  EXPECT_NE(stage3.find("   SITE_CHAR  7  2  0.61  1.5  0.011\n"), std::string::npos) << stage3;
  // December is summer in the south, so its sector 4 repeats the row "3 4". OUTPUT following
  // directly shows that this is the last row written.
  EXPECT_NE(stage3.find("   SITE_CHAR  12  4  0.16  0.3  0.033\n   OUTPUT"), std::string::npos)
      << stage3;
}

}  // namespace
}  // namespace korvadelin::aermet
