// The station arguments read as the converter reads them: implied decimals, the 10-character
// cut, the ranges, and text that is no number.
#include "qa/station_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qa/reason.h"

namespace korvadelin::qa {
namespace {

// Runs check_station on latitude, longitude and elevation texts and compares the codes of its
// reasons, in order, with those expected, then the English text of the first. Texts without a
// decimal point show the implied decimals: five for a latitude ('23' is read as 23 / 100000 =
// 0.00023) and three for an elevation ('31' as 0.031).
TEST(StationCheckTest, ValuesAsTheConverterReadsThem) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* ele;
    // One code for each reason, in argument order, so a code can repeat: latitude 95.0 and
    // longitude 200.0 each give ST-RANGE.
    std::vector<std::string> codes;
    std::string first_english;
  } cases[] = {
      {"23.5", "120.25", "31.6", {}, ""},
      {"23.5",
       "120.25",
       "31",
       {"ST-CHANGED"},
       "the elevation argument '31' is read as 0.031, not 31 (a number without a decimal point "
       "has implied decimals); type '31.0'"},
      {"23",
       "-58.53",
       "0",
       {"ST-CHANGED"},
       "the latitude argument '23' is read as 0.00023, not 23 (a number without a decimal point "
       "has implied decimals); type '23.0'"},
      {"      -34.82",
       "151.18",
       "10.",
       {"ST-CHANGED"},
       "the latitude argument '      -34.82' is read as -34, not -34.82 (only its first 10 "
       "characters are read); type '-34.82'"},
      {"95.0",
       "200.0",
       "1.0E+03",
       {"ST-RANGE", "ST-RANGE"},
       "the latitude 95 is outside -90 to 90 degrees"},
      {"23.5",
       "12O.25",
       "1",
       {"ST-NOT-NUMBER", "ST-CHANGED"},
       "the longitude argument '12O.25' is not a number: the converter stops with \"Bad value "
       "during floating point read\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lat) + " " + c.lon + " " + c.ele);
    const StationCheck check = check_station(c.lat, c.lon, c.ele);
    ASSERT_EQ(check.values.size(), 3u);
    std::vector<std::string> codes;
    for (const Reason& reason : check.reasons) {
      codes.emplace_back(reason.code());
      EXPECT_EQ(reason.severity(), Severity::kFail);
    }
    EXPECT_EQ(codes, c.codes);
    // front() needs a reason to exist; where none is expected, the comparison of codes has already
    // settled the case.
    if (!check.reasons.empty()) {
      EXPECT_EQ(reason_text(check.reasons.front(), Language::kEnglish), c.first_english);
    }
  }
  const StationCheck plain = check_station("23.5", "120.25", "31.6");
  EXPECT_EQ(*plain.values[0].used, 23.5f);
  // 31.6 has no exact binary form, so equality with 31.6f holds only for a value rounded to single
  // precision.
  EXPECT_EQ(*plain.values[2].used, 31.6f);
}

}  // namespace
}  // namespace korvadelin::qa
