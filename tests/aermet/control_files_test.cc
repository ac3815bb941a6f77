// The control files of each release's route, and the sector file.
#include "aermet/control_files.h"

#include <gtest/gtest.h>

#include "aermet/output_files.h"
#include "aermet/sectors.h"

namespace korvadelin::aermet {
namespace {

RunPlan denver(Release release) {
  RunPlan plan;
  plan.release = release;
  plan.upper_air = {"46750", 39.77, -104.87, 7, 1611.0};
  plan.surface = {"46750", 39.77, -104.87, 0, 1611.0};
  plan.upper_air_first = {2015, 3, 1};
  plan.upper_air_last = {2015, 3, 9};
  plan.surface_first = {2015, 3, 2};
  plan.surface_last = {2015, 3, 8};
  plan.site = annual_table({{0.0, 360.0, {0.15, 1.0, 0.1}}});
  plan.window = SoundingWindow{-2, 2, 12, 5, true};
  return plan;
}

TEST(ControlFiles, OneFileFor24142) {
  const Route route = route_for(Release::k24142);
  const std::vector<std::string> texts = control_texts(denver(Release::k24142), route);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "JOB\n"
            "   REPORT     aermet.rpt\n"
            "   MESSAGES   aermet.msg\n"
            "UPPERAIR\n"
            "   DATA       upperair.fsl  FSL\n"
            "   EXTRACT    ua_extract.txt\n"
            "   QAOUT      ua_qaout.txt\n"
            "   XDATES     2015/03/01  TO  2015/03/09\n"
            "   LOCATION   46750  39.770N  104.870W  7  1611\n"
            "SURFACE\n"
            "   EXTRACT    surface.ext\n"
            "   QAOUT      sf_qaout.txt\n"
            "   XDATES     2015/03/02  TO  2015/03/08\n"
            "   LOCATION   46750  39.770N  104.870W  0  1611\n"
            "METPREP\n"
            "   XDATES     2015/03/02  TO  2015/03/08\n"
            "   NWS_HGT    WIND  10\n"
            "   METHOD     REFLEVEL  SUBNWS\n"
            "   METHOD     UASELECT  SUNRIS\n"
            "   UAWINDOW   -2  2\n"
            "   METHOD     ASOS_ADJ  NO_ADJ\n"
            "   FREQ_SECT  ANNUAL  1\n"
            "   SECTOR     1  0  360\n"
            "   SITE_CHAR  1  1  0.15  1  0.1\n"
            "   OUTPUT     aermet.sfc\n"
            "   PROFILE    aermet.pfl\n");
}

TEST(ControlFiles, ThreeStagesWithUpperCaseNamesForTheOlderReleases) {
  for (const Release release : {Release::k16216, Release::k11059}) {
    const Route route = route_for(release);
    RunPlan plan = denver(release);
    plan.asos = true;
    const std::vector<std::string> texts = control_texts(plan, route);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("   DATA       UPPERAIR.OUT  FSL\n"), std::string::npos);
    EXPECT_NE(texts[0].find("SURFACE\n   EXTRACT    SURFACE.OUT\n   QAOUT      SF_QAOUT.TXT\n"
                            "   LOCATION   46750  39.770N  104.870W  0  1611\n"),
              std::string::npos);
    EXPECT_NE(texts[1].find("MERGE\n   OUTPUT     MERGED.TXT\n   XDATES     2015/03/02  TO  "
                            "2015/03/08\n"),
              std::string::npos);
    EXPECT_NE(texts[2].find("   DATA       MERGED.TXT\n"), std::string::npos);
    EXPECT_EQ(texts[2].find("ASOS_ADJ"), std::string::npos);  // ASOS winds are adjusted
    for (const std::string& text : texts) {
      for (const char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
    }
  }
}

TEST(Sectors, ReadsTheSectorFile) {
  const std::vector<Sector> sectors =
      parse_sectors("# start end albedo bowen roughness\n0 180 0.15 1.0 0.1\n\n180 360 .2 .5 1\n",
                    "s.txt", Release::k24142);
  ASSERT_EQ(sectors.size(), 2u);
  EXPECT_DOUBLE_EQ(sectors[1].start, 180.0);
  EXPECT_DOUBLE_EQ(sectors[1].site.roughness, 1.0);

  const struct {
    const char* text;
    const char* message;
  } bad[] = {
      {"0 360 0.15 1.0\n", "s.txt:1: expected START END ALBEDO BOWEN ROUGHNESS, got 4 fields"},
      {"\n0 360 1.5 1 0.1\n", "s.txt:2: '1.5' is outside 0 to 1"},
      {"0 361 0.1 1 0.1\n", "s.txt:1: '361' is outside 0 to 360 degrees"},
      {"# nothing\n", "s.txt: no sector"},
  };
  for (const auto& c : bad) {
    try {
      parse_sectors(c.text, "s.txt", Release::k24142);
      ADD_FAILURE() << c.text;
    } catch (const AermetError& error) {
      // The English line, then its Traditional Chinese line.
      const std::size_t end = error.text.find('\n');
      EXPECT_EQ(error.text.substr(0, end), c.message);
      EXPECT_TRUE(error.text.substr(end).starts_with("\n  風向扇區檔 s.txt")) << error.text;
    }
  }
}

// The sector file is held to what the release's METPREP refuses, before anything is written:
// the circle covered without gap or overlap, 11059's and 16216's order by number, their refusal
// of an albedo or Bowen ratio of 0 or below.
TEST(Sectors, RefusesWhatTheReleaseRefuses) {
  const struct {
    const char* text;
    Release release;
    const char* message;  // the English line; "" when the release takes the file
  } cases[] = {
      {"0 200 .2 1 .1\n180 360 .2 1 .1\n", Release::k24142,
       "s.txt:1: sector 1 ends at 200 but the next sector starts at 180: an overlap"},
      {"0 180 .2 1 .1\n190 360 .2 1 .1\n", Release::k24142,
       "s.txt:1: sector 1 ends at 180 but the next sector starts at 190: a gap"},
      {"0 0 .2 1 .1\n", Release::k16216,
       "s.txt:1: sector 1 starts and ends at 0; the whole circle is 0 to 360"},
      {"90 360 .2 1 .1\n0 90 .2 1 .1\n", Release::k24142, ""},
      {"90 360 .2 1 .1\n0 90 .2 1 .1\n", Release::k16216,
       "s.txt:2: sector 2 starts at 0, not where sector 1 ends (360) (AERMET 16216 takes them "
       "by number)"},

      {"90 270 .2 1 .1\n270 90 .2 1 .1\n", Release::k11059, ""},
      {"0 180 .2 0 .1\n180 360 .2 1 .1\n", Release::k24142, ""},
      {"0 180 .2 0 .1\n180 360 .2 1 .1\n", Release::k16216,
       "s.txt:1: a Bowen ratio of 0 or below, which AERMET 16216 refuses"},
      {"0 360 0 1 .1\n", Release::k11059,
       "s.txt:1: an albedo of 0 or below, which AERMET 11059 refuses"},
      {"0 360 .2 -1 .1\n", Release::k16216,
       "s.txt:1: a Bowen ratio of 0 or below, which AERMET 16216 refuses"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::string(release_name(c.release)));
    std::string said;
    try {
      parse_sectors(c.text, "s.txt", c.release);
    } catch (const AermetError& error) {
      said = error.text.substr(0, error.text.find('\n'));
      EXPECT_NE(error.text.find("\n  "), std::string::npos) << "no Chinese line";
    }
    EXPECT_EQ(said, c.message);
  }
}

}  // namespace
}  // namespace korvadelin::aermet
