// Counting AERMET's message and report files, on lines as AERMET writes them.
#include "aermet/message_counts.h"

#include <gtest/gtest.h>

#include "aermet/release_probe.h"

namespace korvadelin::aermet {
namespace {

// Feeds count_messages lines as AERMET writes them and checks what each adds to a MessageCounts.
// The letter of the message code alone decides the count: E08, E35, E38 and E39 make four errors
// and W04 one warning, while the "E35 IN TEXT" inside the W04 line adds no error.
TEST(AermetMessageCounts, CountsEAndWMessagesByTheirCode) {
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
  // An ASSERT, since the next line indexes the list. Four errors are counted, yet the list holds
  // just kQuotedMessages of them.
  ASSERT_EQ(counts.first_errors.size(), kQuotedMessages);
  // A quoted message loses its leading blanks but keeps its inner spacing.
  EXPECT_EQ(counts.first_errors[0], "JOB        E08 FLOPEN : ERROR OPENING FILE: UPPERAIR.OUT");
  EXPECT_EQ(counts.soundings_extracted, 14);
  EXPECT_EQ(counts.hours_read, 168);
  // The other layout puts the count last, after the colon, under I23 and I46 instead of I39 and
  // I49. A fresh MessageCounts keeps the earlier totals out of these checks.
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
  // A line that opens with a number but has no code gives an empty string.
  EXPECT_EQ(message_code("             26 HEADERS PROCESSED FROM INPUT FILES"), "");
}

TEST(AermetMessageCounts, SuccessLines) {
  EXPECT_TRUE(finished_successfully("   ***   AERMET Data Processing Finished Successfully   ***"));
  EXPECT_TRUE(finished_successfully("AERMET FINISHED SUCCESSFULLY\n"));
  // Setup ends with a success line of its own, which must not pass for finished data processing.
  EXPECT_FALSE(
      finished_successfully("   ***        AERMET Setup Finished Successfully        ***"));
}

// How each release names itself in its report or on its console.
TEST(AermetMessageCounts, ReleaseNamedInAReport) {
  EXPECT_EQ(release_named_in("   AERMET Version  16216\n"), 16216);
  EXPECT_EQ(release_named_in(" AERMET_SETUP\n SUCCESSFUL\n\n AERMET VERSION  24142\n"), 24142);
  EXPECT_EQ(release_named_in("VERSION: 11059"), std::nullopt);  // a .SFC header's field, not this
  // Six digits are refused whole, not cut to the release 24014.
  EXPECT_EQ(release_named_in("AERMET Version 240142"), std::nullopt);
  EXPECT_EQ(release_named_in(" Error opening:  AERMET.INP"), std::nullopt);
}

}  // namespace
}  // namespace korvadelin::aermet
