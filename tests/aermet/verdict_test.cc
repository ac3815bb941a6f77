// Judging AERMET's message and report files, on lines as AERMET writes them.
#include "aermet/verdict.h"

#include <gtest/gtest.h>

namespace korvadelin::aermet {
namespace {

TEST(AermetVerdict, CountsEAndWMessagesByTheirCode) {
  const std::string text =
      "         JOB        I19  SETUP  : \"END OF FILE\" ON UNIT  5 AFTER RECORD #  13\n"
      "         UPPERAIR   I39  UAEXT  :  14 SOUNDINGS EXTRACTED\n"
      "  150302 SURFACE    Q49 SFQASM  : WDIR MISSING FOR HR 01\n"
      "         SURFACE    I49 SFQASM  : END OF FILE AFTER HOURLY OBS #   168\n"
      "         JOB        E08 FLOPEN : ERROR OPENING FILE: UPPERAIR.OUT\n"
      "  150303 UPPERAIR   W04 UAQASM : TIME ADJUSTMENT E35 IN TEXT\n"
      "         UPPERAIR   E35 READ_FSL FSL VERSION 1 AND 2 BOTH DETECTED\n"
      "         UPPERAIR   E38 UA_PROC  EXTRACT NOT COMPLETED\n"
      "         UPPERAIR   E39 UA_PROC  FOURTH\n";
  MessageCounts counts;
  count_messages(text, counts);
  EXPECT_EQ(counts.errors, 4);
  EXPECT_EQ(counts.warnings, 1);
  // ASSERT, because the next line indexes the list. The quoted message starts at its first word,
  // without the leading blanks.
  ASSERT_EQ(counts.first_errors.size(), kQuotedMessages);
  EXPECT_EQ(counts.first_errors[0], "JOB        E08 FLOPEN : ERROR OPENING FILE: UPPERAIR.OUT");
  EXPECT_EQ(counts.soundings_extracted, 14);
  EXPECT_EQ(counts.hours_read, 168);
  // The wording of 24142 puts the number last, after the colon. A fresh MessageCounts is needed
  // because the same 14 and 168 are expected again and could otherwise be left over from the first
  // text.
  MessageCounts current;
  count_messages(
      " UPPERAIR   I23     UP_PROC    NUMBER OF EXTRACTED SOUNDINGS:    14\n"
      " SURFACE    I46     SF_PROC    NUMBER OF EXTRACTED SURFACE OBSERVATIONS:   168\n"
      " SURFACE    W54     SF_TEST    STATION 46750 NOT LISTED IN ASOS LIST\n",
      current);
  EXPECT_EQ(current.soundings_extracted, 14);
  EXPECT_EQ(current.hours_read, 168);
  EXPECT_EQ(current.warnings, 1);
  EXPECT_EQ(message_code("  150302 SURFACE    Q49 SFQASM  : WDIR"), "Q49");
  // A count wider than its four columns runs into the colon before it.
  MessageCounts wide;
  count_messages("         UPPERAIR   I39  UAEXT  :3656 SOUNDINGS EXTRACTED\n", wide);
  EXPECT_EQ(wide.soundings_extracted, 3656);
  // A number standing before the words is not a message code, so the result is empty.
  EXPECT_EQ(message_code("             26 HEADERS PROCESSED FROM INPUT FILES"), "");
}

TEST(AermetVerdict, SuccessLinesAndOutputLines) {
  EXPECT_TRUE(finished_successfully("   ***   AERMET Data Processing Finished Successfully   ***"));
  EXPECT_TRUE(finished_successfully("AERMET FINISHED SUCCESSFULLY\n"));
  EXPECT_FALSE(
      finished_successfully("   ***        AERMET Setup Finished Successfully        ***"));
  EXPECT_EQ(data_lines("header\n1\n2\n", true), 2);
  EXPECT_EQ(data_lines("1\n2", false), 2);
  EXPECT_EQ(data_lines("", true), 0);
}

// Hours of a .SFC as 24142 writes them: a night hour, a convective hour with its mixing height, the
// same hour of a day whose morning sounding was not found (w* and Zic missing), a calm, and an
// hour missing altogether (L -99999). The years have two digits.
TEST(AermetVerdict, SfcContentsAsAermodJudgesThem) {
  const std::string header =
      "   23.500N  120.250E          UA_ID: 46750     SF_ID: 46750     OS_ID:              "
      "VERSION: 24142\n";
  const std::string night =
      "15  3  2  61  1   -4.4  0.069 -9.000 -9.000 -999.   44.      6.9  0.1000   1.00   1.00"
      "    1.60  999.0   10.0  290.9    2.0     0   0.00    8\n";
  const std::string day_ok =
      "15  3  2  61  9  113.0  0.316  1.263  0.005  643.  427.    -25.2  0.1000   1.00   0.19"
      "    3.10  193.0   10.0  295.8    2.0     0   0.00    7\n";
  const std::string no_height =
      "15  6  3 154  9  113.0  0.316 -9.000 -9.000 -999.  427.    -25.2  0.1000   1.00   0.19"
      "    3.10  193.0   10.0  295.8    2.0     0   0.00    7\n";
  const std::string no_height_later =
      "15  6  3 154 10  150.0  0.316 -9.000 -9.000 -999.  427.    -20.2  0.1000   1.00   0.19"
      "    3.10  193.0   10.0  295.8    2.0     0   0.00    7\n";
  const std::string calm =
      "16  1  1   1  4   -9.0  0.000 -9.000 -9.000 -999. -999.  -99999.0  0.1000   1.00   1.00"
      "    0.00    0.0   10.0  290.9    2.0     0   0.00    8\n";
  const SfcContents c =
      read_sfc_contents(header + night + day_ok + no_height + no_height_later + calm, 2015);
  EXPECT_EQ(c.hours, 5);
  EXPECT_EQ(c.calms, 1);
  EXPECT_EQ(c.convective_without_height, 2);
  EXPECT_EQ(c.days_without_height, 1);
  EXPECT_EQ(c.first_days, std::vector<std::string>{"2015-06-03"});
  // A period that runs into the next century: year 00 after 2099.
  EXPECT_EQ(read_sfc_contents(header + "00" + no_height.substr(2), 2099).first_days,
            std::vector<std::string>{"2100-06-03"});
  EXPECT_EQ(read_sfc_contents("", 2015).hours, 0);
}

}  // namespace
}  // namespace korvadelin::aermet
