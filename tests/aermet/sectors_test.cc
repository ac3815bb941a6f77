// The sector file: wind sectors read with their site characteristics, and the line and reason of
// each refusal in both languages.
#include "aermet/sectors.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "aermet/output_files.h"

namespace korvadelin::aermet {
namespace {

TEST(Sectors, ReadsTheSectorFile) {
  const std::vector<Sector> sectors = parse_sectors(
      "# start end albedo bowen roughness\n0 180 0.15 1.0 0.1\n\n180 360 .2 .5 1\n", "s.txt");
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
      parse_sectors(c.text, "s.txt");
      ADD_FAILURE() << c.text;
    } catch (const AermetError& error) {
      // The English line, then its Traditional Chinese line.
      const std::size_t end = error.text.find('\n');
      EXPECT_EQ(error.text.substr(0, end), c.message);
      EXPECT_TRUE(error.text.substr(end).starts_with("\n  風向扇區檔 s.txt")) << error.text;
    }
  }
}

}  // namespace
}  // namespace korvadelin::aermet
