// The command line of korvadelin-aermet: what it takes, and the message and status for what it
// does not.
#include "aermet/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvadelin::aermet {
namespace {

// Builds a full, valid command line, applies `extra` to it and parses the result, so a test names
// only what it changes. With `with_site` false the three site characteristics are left off, for
// tests of how they are required or replaced by a file.
ParsedCommandLine parse(std::vector<std::string> extra, bool with_site = true) {
  std::vector<std::string> args{"korvadelin-aermet",
                                "sf.txt",
                                "up.txt",
                                "out",
                                "--lat",
                                "23.5",
                                "--lon",
                                "120.25",
                                "--elev",
                                "31.6",
                                "--utc-offset",
                                "+8"};
  if (with_site) {
    args.insert(args.end(), {"--albedo", "0.15", "--bowen", "1", "--roughness", "0.1"});
  }
  // An option given in `extra` replaces its value in the line above.
  for (std::size_t n = 0; n < extra.size(); ++n) {
    // For {"--lat", "91"} the search finds "--lat", 91 overwrites the 23.5 after it and the extra
    // step of n skips the value. An option not on the line yet, such as --release, is appended,
    // and its value follows on the next pass. The "--" test keeps a plain value that happens to
    // equal an argument from being taken for an option.
    const auto at = std::find(args.begin(), args.end(), extra[n]);
    if (at != args.end() && at + 1 != args.end() && n + 1 < extra.size() &&
        extra[n].starts_with("--")) {
      *(at + 1) = extra[++n];
    } else {
      args.push_back(extra[n]);
    }
  }
  // These pointers point into the strings of `args`, so `args` must stay unchanged until the parse
  // returns. No null pointer ends the array; its length goes in as the count.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return parse_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(AermetOptions, TakesTheStationAndTheDefaults) {
  const ParsedCommandLine parsed = parse({});
  // Stops the test here, printing the parser's message, because the next line dereferences the
  // options.
  ASSERT_TRUE(parsed.options) << parsed.err;
  const AermetOptions& o = *parsed.options;
  EXPECT_EQ(o.surface_path, "sf.txt");
  EXPECT_EQ(o.output_dir, "out");
  EXPECT_DOUBLE_EQ(o.latitude, 23.5);
  EXPECT_DOUBLE_EQ(o.longitude, 120.25);
  // Compared as a float, unlike the latitude and longitude, which are compared as doubles.
  EXPECT_FLOAT_EQ(o.fsl_position.elevation, 31.6f);
  EXPECT_EQ(o.utc_offset, 8);
  EXPECT_EQ(o.release, Release::k24142);
  EXPECT_EQ(o.precipitation_unit, PrecipitationUnit::kCentimetre);
  EXPECT_FALSE(o.asos);
  ASSERT_TRUE(o.site);
  EXPECT_DOUBLE_EQ(o.site->albedo, 0.15);
  EXPECT_TRUE(o.aermet_path.empty());
}

// None of these options is on the line parse starts from, so each is appended and overrides a
// default instead of a value given before.
TEST(AermetOptions, TakesEveryOption) {
  const ParsedCommandLine parsed = parse(
      {"--release", "11059", "--asos", "--precip-unit", "mm", "--upper-air-id", "72469",
       "--surface-id", "KDEN", "--run", "/opt/aermet", "--force", "--anemometer-height", "6.1"});
  ASSERT_TRUE(parsed.options) << parsed.err;
  const AermetOptions& o = *parsed.options;
  EXPECT_EQ(o.release, Release::k11059);
  EXPECT_TRUE(o.asos);
  EXPECT_EQ(o.precipitation_unit, PrecipitationUnit::kMillimetre);
  EXPECT_EQ(o.upper_air_id, "72469");
  EXPECT_EQ(o.surface_id, "KDEN");
  EXPECT_EQ(o.aermet_path, "/opt/aermet");
  EXPECT_TRUE(o.force);
  EXPECT_EQ(o.anemometer_height, 6.1);
  // Without the option the height is unset, not zero, so a caller can tell "not given" from a
  // number.
  EXPECT_FALSE(parse({}).options->anemometer_height);
}

// Each case spoils one thing on an otherwise valid line, so the message can only come from that.
// The sector and characteristics files are refused because parse has already given --albedo. Form
// is checked as well as range: 1.2e2 would be a valid longitude of 120 but is not a plain decimal.
// Dates must exist in the calendar, so 29 February 2015 fails, and "+015-04-01" fails though it
// has the right length.
TEST(AermetOptions, RefusesWithAMessageNamingTheOption) {
  const struct {
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {{"--lat", "91"}, "--lat: '91' is outside -90 to 90 degrees"},
      {{"--lon", "1.2e2"}, "--lon: '1.2e2' is not a plain decimal number"},
      {{"--elev", "nan"}, "--elev: 'nan' is not a plain decimal number"},
      {{"--utc-offset", "5.5"}, "--utc-offset: '5.5' is not a whole number of hours"},
      {{"--roughness", "0"}, "--roughness: '0' is outside 0.0001 to 5 metres"},
      {{"--release", "22112"}, "--release: 22112 not in {24142,16216,11059}"},
      {{"--precip-unit", "in"}, "--precip-unit: in not in {mm,cm}"},
      {{"--upper-air-id", "TOOLONG99"}, "--upper-air-id: 'TOOLONG99' is not 1 to 8 letters"},
      {{"--sectors", "s.txt"}, "--albedo: is given by the sector file"},
      {{"--site-char", "c.txt"}, "--albedo: is given by the site characteristics file"},
      {{"--anemometer-height", "0"}, "--anemometer-height: '0' is not above 0 metres"},
      {{"--anemometer-height", "-2"}, "--anemometer-height: '-2' is not above 0 metres"},
      {{"--anemometer-height", "10m"}, "--anemometer-height: '10m' is not a plain decimal"},
      {{"--from", "2015-02-29"}, "--from: '2015-02-29' is not a date YYYY-MM-DD"},
      {{"--to", "2015-13-01"}, "--to: '2015-13-01' is not a date YYYY-MM-DD"},
      {{"--from", "2015-4-01"}, "--from: '2015-4-01' is not a date YYYY-MM-DD"},
      {{"--from", "20150401"}, "--from: '20150401' is not a date YYYY-MM-DD"},
      {{"--from", "2015/04/01"}, "--from: '2015/04/01' is not a date YYYY-MM-DD"},
      {{"--from", "0000-01-01"}, "--from: '0000-01-01' is not a date YYYY-MM-DD"},
      {{"--to", "+015-04-01"}, "--to: '+015-04-01' is not a date YYYY-MM-DD"},
      {{"--from", "2015-07-01", "--to", "2015-06-30"},
       "--to: 2015-06-30 is before --from 2015-07-01"},
      {{"--bogus"}, "The following argument was not expected: --bogus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ParsedCommandLine parsed = parse(c.extra);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.status, kExitError);
    // A search for part of the text, so the parser may put more words around the message.
    EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
  }
}

// Both ends may be the same day, here a leap day, and either may be left out. A date is stored
// with hour 0, which stands for the day as a whole.
TEST(AermetOptions, TakesThePeriodAsDates) {
  const ParsedCommandLine both = parse({"--from", "2016-02-29", "--to", "2016-02-29"});
  ASSERT_TRUE(both.options) << both.err;
  EXPECT_EQ(both.options->period.from, (DateHour{2016, 2, 29, 0}));
  EXPECT_EQ(both.options->period.to, (DateHour{2016, 2, 29, 0}));
  const ParsedCommandLine to_only = parse({"--to", "1988-03-31"});
  ASSERT_TRUE(to_only.options) << to_only.err;
  EXPECT_FALSE(to_only.options->period.from);
  EXPECT_EQ(to_only.options->period.to, (DateHour{1988, 3, 31, 0}));
  EXPECT_FALSE(parse({}).options->period.limited());
}

// The period is compared by day, and hours run up to 24, so 30 June hour 24 is inside while 1 July
// hour 0 is outside.
TEST(ChosenPeriod, HoldsWholeDaysWidenedAtTheEndsItHas) {
  const ChosenPeriod period{DateHour{2015, 4, 1, 0}, DateHour{2015, 6, 30, 0}};
  EXPECT_FALSE(period.contains({2015, 3, 31, 24}));  // hour 24 closes its own day
  EXPECT_TRUE(period.contains({2015, 4, 1, 1}));
  EXPECT_TRUE(period.contains({2015, 6, 30, 24}));
  EXPECT_FALSE(period.contains({2015, 7, 1, 0}));
  // One day more on either side gives 31 March to 1 July, both whole days.
  const ChosenPeriod wider = period.widened(1);
  EXPECT_TRUE(wider.contains({2015, 3, 31, 0}));
  EXPECT_TRUE(wider.contains({2015, 7, 1, 12}));
  EXPECT_FALSE(wider.contains({2015, 7, 2, 0}));
  const ChosenPeriod open_start{std::nullopt, DateHour{2015, 1, 1, 0}};
  // Widening leaves a missing start open, so the year 1000 is still inside. The end moves from 1
  // to 2 January, which leaves 3 January out.
  EXPECT_TRUE(open_start.widened(1).contains({1000, 1, 1, 0}));
  EXPECT_FALSE(open_start.widened(1).contains({2015, 1, 3, 0}));
}

// With albedo and Bowen ratio given, the absent roughness is an error naming its option, not a
// value filled in. A sector file or a site characteristics file can stand in for all three, but
// not both files together.
TEST(AermetOptions, ASiteCharacteristicIsNeverDefaulted) {
  const ParsedCommandLine parsed = parse({"--albedo", "0.2", "--bowen", "1"}, false);
  EXPECT_FALSE(parsed.options);
  EXPECT_EQ(parsed.status, kExitError);
  EXPECT_NE(parsed.err.find("--roughness: is required for METPREP"), std::string::npos)
      << parsed.err;
  EXPECT_TRUE(parse({"--sectors", "s.txt"}, false).options);
  EXPECT_EQ(parse({"--site-char", "c.txt"}, false).options->site_path, "c.txt");
  EXPECT_NE(parse({"--site-char", "c.txt", "--sectors", "s.txt"}, false)
                .err.find("--site-char: and --sectors both give the sectors; give one"),
            std::string::npos);
}

// These lines carry no station, so they call parse_command_line directly. Empty options do not
// mean failure here: the status is success and the text is in `out`.
TEST(AermetOptions, HelpAndVersionExitZero) {
  const char* help[] = {"korvadelin-aermet", "--help"};
  const ParsedCommandLine h = parse_command_line(2, help);
  EXPECT_FALSE(h.options);
  EXPECT_EQ(h.status, kExitSuccess);
  EXPECT_NE(h.out.find("--precip-unit"), std::string::npos);
  // The match spans a line break, so rewrapping this part of the help text breaks the test.
  EXPECT_NE(h.out.find("read that item as\nhundredths of a millimetre"), std::string::npos);
  const char* version[] = {"korvadelin-aermet", "--version"};
  const ParsedCommandLine v = parse_command_line(2, version);
  EXPECT_EQ(v.status, kExitSuccess);
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(v.out.rfind("korvadelin-aermet ", 0), 0u) << v.out;
}

TEST(AermetOptions, PlainDecimalsOnly) {
  EXPECT_EQ(parse_plain_decimal("-33.95"), -33.95);
  EXPECT_EQ(parse_plain_decimal("+8"), 8.0);
  EXPECT_EQ(parse_plain_decimal(".5"), 0.5);
  // Several of these, such as "1e3", "inf", " 1" and "0x10", are forms strtod reads as numbers, so
  // the check has to be stricter than that. "1,5" and "1.2.3" must be refused whole, not read up
  // to the character that does not fit.
  for (const char* bad : {"", "-", ".", "1.2.3", "1e3", "inf", " 1", "1,5", "0x10"}) {
    EXPECT_FALSE(parse_plain_decimal(bad)) << bad;
  }
}

}  // namespace
}  // namespace korvadelin::aermet
