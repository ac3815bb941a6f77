// The checks that judge an input before its values are trusted: the shape of its lines, the
// station arguments, the plausibility of what is written, the rules of each AERMET release, and
// the digests of the provenance lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qa/aermet_release.h"
#include "qa/plausibility.h"
#include "qa/sha256.h"
#include "qa/shape_check.h"
#include "qa/station_check.h"
#include "records/layout.h"

namespace korvadelin::qa {
namespace {

// Gives small hand-made inputs to the checks and compares their counts, places and messages with
// known results. surface_line builds one well-formed record, and shape_of streams bytes to
// ShapeCheck in pieces of a chosen size, so the same file can be tried with its lines split or
// whole. The station and release tests are tables of arguments and expected answers. The
// plausibility test alters the same two line objects from step to step, so the order of its steps
// matters. The digest test varies the piece size again, as the result must not depend on it.
std::string surface_line(const std::string& head = "  467502015030201") {
  std::string line = head;
  while (line.size() < 339) line += "  -99.0";
  // The default head has 17 characters and 46 fields of 7 bring it to exactly 339; the resize cuts
  // the excess that a head of another length would leave.
  line.resize(339);
  return line;
}

// finish must come before stats, since a last line without a line feed is complete only then. A
// piece of 0 would never advance the loop.
ShapeStats shape_of(const std::string& bytes, std::size_t piece = 7) {
  ShapeCheck check(system_layouts().surface_record);
  for (std::size_t k = 0; k < bytes.size(); k += piece) check.feed(bytes.substr(k, piece));
  check.finish();
  return check.stats();
}

// A line counts under one kind even when several could apply: a tab is a separator and not a
// control character, and 400 blanks make a long line, not a blank one. A carriage return inside a
// line is a control character; directly before the line feed it belongs to the line end.
TEST(ShapeCheckTest, CountsEachKindOfBadLineOnce) {
  const std::string clean = surface_line();
  std::string csv = clean;
  csv[40] = ',';
  // A second comma in the same line: the expected count stays 1, because lines are counted and not
  // characters.
  csv[60] = ',';
  std::string shifted = clean;
  shifted.insert(20, " ");
  shifted.resize(339);  // the value at columns 18-24 now ends in a blank: 99.0 read from " -99.0 "
  std::string last_field = clean;
  last_field[338] = ' ';  // the last field, at the last word's end
  std::string semicolon = clean;
  semicolon[8] = ';';
  std::string del = clean;
  del[300] = '\x7f';
  struct Case {
    const char* name;
    std::string bytes;
    ShapeKind kind;
    std::int64_t count;
    std::int64_t first_line;
  } cases[] = {
      {"comma", clean + "\n" + csv + "\n", ShapeKind::kSeparator, 1, 2},
      {"tab", clean + "\n" + clean.substr(0, 30) + "\t" + clean.substr(31) + "\n",
       ShapeKind::kSeparator, 1, 2},
      {"short", clean.substr(0, 100) + "\n" + clean + "\n", ShapeKind::kShort, 1, 1},
      {"long", clean + "  extra\r\n" + clean + "\r\n", ShapeKind::kLong, 1, 1},
      {"misaligned", clean + "\n" + shifted + "\n", ShapeKind::kMisaligned, 1, 2},
      {"blank", clean + "\n\n" + clean + "\n   \n", ShapeKind::kBlank, 2, 2},
      {"lone CR", clean.substr(0, 50) + "\r" + clean.substr(51) + "\n", ShapeKind::kControl, 1, 1},
      {"misaligned last field", last_field + "\n" + clean + "\n", ShapeKind::kMisaligned, 1, 1},
      {"semicolon", clean + "\n" + semicolon + "\n", ShapeKind::kSeparator, 1, 2},
      {"DEL", del + "\n", ShapeKind::kControl, 1, 1},
      {"long blank line ended by CR", clean + "\n" + std::string(400, ' ') + "\r\n",
       ShapeKind::kLong, 1, 2},
  };
  // In small pieces every line is gathered across pieces; in one piece each is checked in place.
  for (const std::size_t piece : {std::size_t{7}, std::size_t{1} << 20}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const ShapeStats stats = shape_of(c.bytes, piece);
      for (std::size_t k = 0; k < kShapeKindCount; ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        // The other kinds must stay at zero, which catches a line counted twice.
        EXPECT_EQ(stats.count(kind), kind == c.kind ? c.count : 0) << "kind " << k;
      }
      ASSERT_FALSE(stats.lines_of(c.kind).empty());
      EXPECT_EQ(stats.lines_of(c.kind).front().line, c.first_line);
    }
  }
}

TEST(ShapeCheckTest, CleanFileAndLineEnds) {
  const std::string clean = surface_line();
  const ShapeStats lf = shape_of(clean + "\n" + clean + "\n", 1);
  EXPECT_EQ(lf.lines, 2);
  for (std::size_t k = 0; k < kShapeKindCount; ++k) EXPECT_EQ(lf.counts[k], 0);
  EXPECT_FALSE(lf.last_line_blank);
  EXPECT_FALSE(lf.ends_without_line_feed);

  // No line feed ends the second line, yet it counts as a line and not as a short one.
  const ShapeStats crlf = shape_of(clean + "\r\n" + clean, 4096);
  EXPECT_EQ(crlf.lines, 2);
  for (std::size_t k = 0; k < kShapeKindCount; ++k) EXPECT_EQ(crlf.counts[k], 0);
  EXPECT_TRUE(crlf.ends_without_line_feed);

  const ShapeStats trailing = shape_of(clean + "\n\n");
  EXPECT_TRUE(trailing.last_line_blank);
  EXPECT_EQ(trailing.count(ShapeKind::kBlank), 1);
}

TEST(ShapeCheckTest, ByteOrderMarkShiftsTheFirstLine) {
  const std::string clean = surface_line();
  const ShapeStats stats = shape_of("\xEF\xBB\xBF" + clean + "\n" + clean + "\n", 2);
  EXPECT_TRUE(stats.byte_order_mark);
  EXPECT_EQ(stats.count(ShapeKind::kLong), 1);
  ASSERT_EQ(stats.lines_of(ShapeKind::kLong).size(), 1u);
  EXPECT_EQ(stats.lines_of(ShapeKind::kLong).front().text, clean.substr(0, 336));
  EXPECT_FALSE(shape_of("\xEF\xBB" + clean + "\n").byte_order_mark);
}

// The upper row shows a tens digit at columns 10 and 20 alone; the lower row shows the last digit
// of each column number, so column 10 reads 0.
TEST(ShapeCheckTest, ColumnRuler) {
  const auto [tens, ones] = column_ruler(23);
  EXPECT_EQ(tens, "         1         2   ");
  EXPECT_EQ(ones, "12345678901234567890123");
}

// Without a decimal point the elevation has three implied decimals, 31 becoming 0.031, and the
// latitude five, 23 becoming 0.00023. An elevation of 0 raises nothing, as scaling leaves it 0.
// Six blanks before -34.82 leave "-34." within the first 10 characters, so the decimals are lost.
TEST(StationCheckTest, ValuesAsTheConverterReadsThem) {
  struct Case {
    const char* lat;
    const char* lon;
    const char* ele;
    std::vector<std::string> codes;
    // Just the first reason's text is compared. Reasons follow the argument order, so latitude
    // comes before longitude and elevation.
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
    if (!check.reasons.empty()) {
      EXPECT_EQ(reason_text(check.reasons.front(), Language::kEnglish), c.first_english);
    }
  }
  const StationCheck plain = check_station("23.5", "120.25", "31.6");
  EXPECT_EQ(*plain.values[0].used, 23.5f);
  EXPECT_EQ(*plain.values[2].used, 31.6f);
}

// The limits are inclusive: 7000 and 11000 pass, while 6999 and 11001 are refused as suspect.
// 99999 is also out of range but gets the message for a missing pressure. Release 24142 accepts
// 6999, and a sounding without a pressure is not refused.
TEST(AermetReleaseTest, FirstSoundingPressure) {
  using R = AermetRelease;
  struct Case {
    R release;
    std::optional<std::int32_t> pressure;
    std::optional<std::string> refusal;
  } cases[] = {
      {R::k16216, 10088, std::nullopt},
      {R::k11059, 7000, std::nullopt},
      {R::k16216, 11000, std::nullopt},
      {R::k16216, 6999, "E33 Could not determine FSL version (suspect pressure) 6999"},
      {R::k11059, 11001, "E33 Could not determine FSL version (suspect pressure) 11001"},
      {R::k16216, 99999, "E33 Could not determine FSL version (missing pressure) 99999"},
      {R::k24142, 6999, std::nullopt},
      {R::k16216, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(release_name(c.release)) + " " +
                 (c.pressure ? std::to_string(*c.pressure) : "none"));
    EXPECT_EQ(first_sounding_refusal(c.release, c.pressure), c.refusal);
  }
  EXPECT_EQ(parse_release("16216"), R::k16216);
  // A name cut short is not completed to 24142.
  EXPECT_EQ(parse_release("2414"), std::nullopt);
  EXPECT_FALSE(reads_converter_files(R::k24142));
  EXPECT_TRUE(reads_converter_files(R::k11059));
}

// Items are in tenths, so 10132 is 1013.2 hPa and 178 is 17.8 °C. The clean hour's 3.7 hPa between
// sea level and station suits the 31.6 m given to the check.
TEST(PlausibilityTest, ValuesWrittenAsValidButImpossible) {
  SurfaceLine1 line1;
  SurfaceLine2 line2;
  line1.items[5] = 10132;  // sea level
  line1.items[6] = 10095;  // station
  line2.items[6] = 178;    // dry bulb
  line2.items[7] = 167;
  line2.items[8] = 153;
  const PlausibilityCheck check(31.6f);
  PlausibilityStats clean;
  check.add(clean, 1, {2015, 3, 2, 1}, line1, line2);
  for (const std::int64_t n : clean.counts) EXPECT_EQ(n, 0);

  // A second set of counts, apart from the clean hour's; both hours below add to it.
  PlausibilityStats s;
  line2.items[6] = 10132;  // 1013.2 °C: the pressure read as the temperature
  line2.items[8] = 999;    // a dew point replaced by its code is not compared
  line2.how[8] = Screening::kBelowRange;
  check.add(s, 1, {2015, 3, 2, 1}, line1, line2);
  line2.items[6] = 150;
  line2.items[8] = 170;  // 2.0 °C above the temperature
  // The mark must go back to kept, or the new dew point would still be taken for a code and not
  // compared.
  line2.how[8] = Screening::kKept;
  // One value breaks two rules: 1040.0 hPa is above the sea-level 1013.2 and does not fit the
  // elevation, so both counts below are 1.
  line1.items[6] = 10400;
  check.add(s, 2, {2015, 3, 2, 2}, line1, line2);
  EXPECT_EQ(s.count(Implausible::kTemperature), 1);
  EXPECT_EQ(s.hours(Implausible::kTemperature).front().value, 10132);
  EXPECT_EQ(s.count(Implausible::kDewAboveTemperature), 1);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().record, 2);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().value, 170);
  EXPECT_EQ(s.hours(Implausible::kDewAboveTemperature).front().other, 150);
  EXPECT_EQ(s.count(Implausible::kStationAboveSeaLevel), 1);
  EXPECT_EQ(s.count(Implausible::kPressureForElevation), 1);
  // The first hour's 999 is marked as a code and must not count as a dew point of 99.9 °C.
  EXPECT_EQ(s.count(Implausible::kDewPoint), 0);
  // 1611 m: about 834 hPa under 1013.2 hPa at the sea.
  EXPECT_NEAR(station_pressure_at(10132, 1611.0), 8341, 2);
}

// SHA-256 works on 64-byte blocks. 56 bytes plus the padding byte and the 8-byte length make 65,
// so the padding spills into a second block. Pieces of 63 straddle the block ends, and the empty
// input is digested without an update.
TEST(Sha256Test, KnownDigestsWhateverThePieces) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{65536}}) {
      SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes in pieces of " + std::to_string(piece));
      Sha256 hash;
      for (std::size_t k = 0; k < c.bytes.size(); k += piece) {
        hash.update(std::string_view(c.bytes).substr(k, piece));
      }
      EXPECT_EQ(hash.hex_digest(), c.digest);
    }
  }
}

}  // namespace
}  // namespace korvadelin::qa
