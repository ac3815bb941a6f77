// The control files of each release's route.
#include "aermet/control_files.h"

#include <gtest/gtest.h>

#include "aermet/output_files.h"
#include "aermet/sectors.h"

namespace korvadelin::aermet {
namespace {

// Fills one RunPlan for a station and compares the control texts that control_texts makes from it
// along the route of its release. 24142 gives a single text, checked whole; 16216 and 11059 give
// three, one a stage, checked by the parts in which they differ. The plan's release and the route
// passed beside it must be of the same release.
RunPlan denver(Release release) {
  RunPlan plan;
  plan.release = release;
  // The 7 and the 0 go to the LOCATION lines as they are, while the sign of a coordinate becomes a
  // letter: -104.87 is written 104.870W.
  plan.upper_air = {"46750", 39.77, -104.87, 7, 1611.0};
  plan.surface = {"46750", 39.77, -104.87, 0, 1611.0};
  // The soundings reach one day further than the surface data at both ends; METPREP's dates are
  // those of the surface.
  plan.upper_air_first = {2015, 3, 1};
  plan.upper_air_last = {2015, 3, 9};
  plan.surface_first = {2015, 3, 2};
  plan.surface_last = {2015, 3, 8};
  // One sector for the whole circle and year. Its three values appear in this order in SITE_CHAR,
  // with 1.0 written as 1.
  plan.site = annual_table({{0.0, 360.0, {0.15, 1.0, 0.1}}});
  plan.window = SoundingWindow{-2, 2, 12, 5, true};
  return plan;
}

TEST(ControlFiles, OneFileFor24142) {
  const Route route = route_for(Release::k24142);
  const std::vector<std::string> texts = control_texts(denver(Release::k24142), route);
  ASSERT_EQ(texts.size(), 1u);
  // The whole text is compared, so the order of the lines and their spacing count too.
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
    // LOCATION follows QAOUT directly: the surface block has no XDATES here, and the surface dates
    // stand in the MERGE stage instead.
    EXPECT_NE(texts[0].find("SURFACE\n   EXTRACT    SURFACE.OUT\n   QAOUT      SF_QAOUT.TXT\n"
                            "   LOCATION   46750  39.770N  104.870W  0  1611\n"),
              std::string::npos);
    EXPECT_NE(texts[1].find("MERGE\n   OUTPUT     MERGED.TXT\n   XDATES     2015/03/02  TO  "
                            "2015/03/08\n"),
              std::string::npos);
    // The third stage reads what the second wrote, so both must spell the name alike.
    EXPECT_NE(texts[2].find("   DATA       MERGED.TXT\n"), std::string::npos);
    EXPECT_EQ(texts[2].find("ASOS_ADJ"), std::string::npos);  // ASOS winds are adjusted
    for (const std::string& text : texts) {
      // One lower-case letter anywhere fails, in a keyword or in a file name.
      for (const char c : text) EXPECT_FALSE(c >= 'a' && c <= 'z') << text;
    }
  }
}

}  // namespace
}  // namespace korvadelin::aermet
