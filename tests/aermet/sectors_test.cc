// The sector file: wind sectors read with their site characteristics, and the line and reason of
// each refusal in both languages.
#include "aermet/sectors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "aermet/output_files.h"
#include "support.h"

namespace korvadelin::aermet {
namespace {

using testing::chinese_line;
using testing::holds_english_words;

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
      // The Chinese line names the file as a sector file, whichever check refused it.
      EXPECT_NE(error.text.find("\n  風向扇區檔 s.txt 第 "), std::string::npos) << error.text;
      EXPECT_FALSE(holds_english_words(chinese_line(error.text), "s.txt")) << error.text;
    }
    EXPECT_EQ(said, c.message);
  }
}

}  // namespace
}  // namespace korvadelin::aermet
