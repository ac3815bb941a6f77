/*
 * Turns the argument vector into a ParsedCommandLine. parse_command_line first sends a line that
 * holds --check to a small parser of its own; otherwise CLI11 stores paths, flags and the timeout
 * straight into AermetOptions and the texts that need conversion into RawOptions, which convert
 * then checks and converts. convert reports its errors as CLI::ValidationError, so they reach the
 * same handler as those CLI11 finds itself. Nothing is printed here: help, version and error text
 * go back as strings beside an exit status.
 */
#include "aermet/options.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "aermet/console_lines.h"
#include "qa/lines.h"

#ifndef KORVADELIN_VERSION
// Has to be a string literal: set_version_flag below joins it to the program's name by literal
// concatenation.
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::aermet {
namespace {

constexpr std::size_t kStationIdLength = 8;  // AERMET keeps eight characters of an identifier

// The numeric options are read as text and converted by parse_plain_decimal, so that the result
// does not depend on the locale.
constexpr NumberRange kLatitude{"--lat", -90.0, 90.0, RangeUnit::kDegrees};
constexpr NumberRange kLongitude{"--lon", -180.0, 180.0, RangeUnit::kDegrees};
constexpr NumberRange kElevation{"--elev", -500.0, 9000.0, RangeUnit::kMetres};
// The range lets fractions such as 5.5 through; convert refuses them in a separate step.
constexpr NumberRange kUtcOffset{"--utc-offset", -12.0, 14.0, RangeUnit::kHours};
constexpr const NumberRange& kAlbedo = kAlbedoRange;
constexpr const NumberRange& kBowen = kBowenRange;
constexpr const NumberRange& kRoughness = kRoughnessRange;

// Text that the help shows below the options. It repeats facts held elsewhere: the exit statuses
// are the kExit constants of options.h and the default unit is the initial value in RawOptions, so
// a change there needs one here.
constexpr const char* kFooter =
    "The surface hours are in local standard time and the soundings in UTC.\n"
    "The inputs are checked as korvadelin-qa checks them while they are read; a FAIL stops the\n"
    "run before AERMET (exit status 2) unless --ignore-checks is given.\n"
    "AERMET takes each day's morning sounding from a window of hours around sunrise, chosen\n"
    "from the sounding hours of the input and the station's sunrise over the whole period.\n"
    "AERMET gets only what was observed: an invalid wind speed or direction, sky cover or\n"
    "precipitation is AERMET's missing code (korvadelin's own file carries the wind of the hour\n"
    "before and writes 0 for the others). An hour whose wind speed is 0.0 is a calm, directions\n"
    "are the observed degrees (24142) or the nearest ten (11059/16216), a wind from under 5\n"
    "degrees is from the north (not a calm), and a station pressure below 800 hPa (a high\n"
    "station) is kept; in these items the 11059/16216 surface file differs from korvadelin's.\n"
    "Without --anemometer-height AERMET is told the usual 10 m, and the console says so.\n"
    "--precip-unit names the unit of value 14 (precipitation) of the surface input. korvadelin\n"
    "writes value 14 x 1000 (0 from 25.4 on), and AERMET 11059 and 16216 read that item as\n"
    "hundredths of a millimetre: with 'cm', the default, that is value 14 in centimetres. AERMET\n"
    "gets the whole amount in its unit, whatever its size: the 24142 file in millimetres, the\n"
    "11059/16216 surface file in hundredths of a millimetre.\n"
    "--from and --to choose the days written for AERMET: surface hours of other days (hour 24\n"
    "belongs to the day it closes) and soundings more than a day outside are left out, and the\n"
    "control files and completeness.csv cover exactly the chosen days.\n"
    "After a run, and with --check DIR, the .SFC and .PFL are read as AERMOD will read them:\n"
    "every hour once and in order, and per calendar quarter the hours, calm hours and missing\n"
    "hours by AERMOD's rule, also written to completeness.csv.\n"
    "Exit status: 0 done (with --run: AERMET exited with status 0, wrote its success line and\n"
    "no E message, and every quarter is at least 90 % complete), 1 AERMET did not finish\n"
    "cleanly or AERMOD could not read its output whole, 2 a wrong command line, inputs that\n"
    "FAIL the checks or that the release cannot take, or a file that cannot be read or\n"
    "written, 3 AERMET finished but a quarter is under 90 % complete.";

// Converts the text of a numeric option; throws CLI::ValidationError naming the option.
double number_of(const NumberRange& option, const std::string& text) {
  qa::Bilingual error;
  const std::optional<double> value = number_in_range(option, text, error);
  // The exception carries a single text, so only the English half of the message is used.
  if (!value) throw CLI::ValidationError(option.name, error.english);
  return *value;
}

void check_station_id(const char* name, const std::string& id) {
  // Tested by ASCII ranges, so the locale has no say in what counts as a letter.
  const bool alphanumeric = std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  // The empty test is needed because all_of is true of an empty string. A nine-character
  // identifier is refused here, not cut to eight.
  if (id.empty() || id.size() > kStationIdLength || !alphanumeric) {
    throw CLI::ValidationError(name, "'" + id + "' is not 1 to 8 letters and digits");
  }
}

// The option texts, before conversion.
struct RawOptions {
  // These four belong to required options. The texts below them, the precipitation unit aside,
  // stay empty when their option is absent, and convert takes an empty text to mean just that.
  std::string latitude, longitude, elevation, utc_offset;
  std::string albedo, bowen, roughness;
  std::string release;  // empty: the release the program names itself, or 24142
  std::string precipitation_unit = "cm";
  std::string anemometer_height;
  std::string from, to;  // empty: from the first day of the data, to its last
};

constexpr const char* kAnemometerHeight = "--anemometer-height";

// A height above 0 metres, as AERMET requires of NWS_HGT.
double anemometer_height_of(const std::string& text) {
  // Not done with number_in_range, whose bounds are included: here 0 itself is refused while 0.1
  // passes, and there is no upper bound.
  const std::optional<double> value = parse_plain_decimal(text);
  if (!value) {
    throw CLI::ValidationError(kAnemometerHeight, "'" + text + "' is not a plain decimal number");
  }
  if (!(*value > 0.0)) {
    throw CLI::ValidationError(kAnemometerHeight, "'" + text + "' is not above 0 metres");
  }
  return *value;
}

// The date of --from or --to; throws CLI::ValidationError naming the option.
std::optional<DateHour> date_of(const char* name, const std::string& text) {
  // An option that was not given leaves its side of the period open.
  if (text.empty()) return std::nullopt;
  const std::optional<DateHour> date = parse_date(text);
  if (!date) throw CLI::ValidationError(name, "'" + text + "' is not a date YYYY-MM-DD");
  return date;
}

// Fills the fields that CLI11 does not store itself. It throws at the first text that fails,
// leaving `options` half filled, so it has to run inside the try block of parse_command_line,
// which hands `options` on only after it returns.
void convert(const RawOptions& raw, AermetOptions& options) {
  options.latitude = number_of(kLatitude, raw.latitude);
  options.longitude = number_of(kLongitude, raw.longitude);
  options.elevation = number_of(kElevation, raw.elevation);
  // Parsed from the text again instead of narrowed from the doubles, so that each float is rounded
  // once, straight from the decimal digits.
  options.fsl_position = {*parse_plain_decimal_float(raw.latitude),
                          *parse_plain_decimal_float(raw.longitude),
                          *parse_plain_decimal_float(raw.elevation)};
  const double offset = number_of(kUtcOffset, raw.utc_offset);
  // "8.0" and "-7" equal their truncated values and pass; "5.5" truncates to 5 and is refused.
  if (offset != std::trunc(offset)) {
    throw CLI::ValidationError(kUtcOffset.name,
                               "'" + raw.utc_offset + "' is not a whole number of hours");
  }
  // The cast loses nothing: the value is whole by now and lies between -12 and 14.
  options.utc_offset = static_cast<int>(offset);
  // An identifier left out stays empty, which stands for its default; only one that was given is
  // checked.
  if (!options.upper_air_id.empty()) check_station_id("--upper-air-id", options.upper_air_id);
  if (!options.surface_id.empty()) check_station_id("--surface-id", options.surface_id);
  // Recorded separately, because `release` alone cannot tell a default from the same release named
  // with --release.
  options.release_given = !raw.release.empty();
  options.release = parse_release(raw.release).value_or(kDefaultRelease);
  if (!raw.anemometer_height.empty()) {
    options.anemometer_height = anemometer_height_of(raw.anemometer_height);
  }
  // The IsMember check of --precip-unit lets only "mm" and "cm" through, so whatever is not "mm"
  // here is "cm", given or by default.
  options.precipitation_unit = raw.precipitation_unit == "mm" ? PrecipitationUnit::kMillimetre
                                                              : PrecipitationUnit::kCentimetre;
  options.period = {date_of("--from", raw.from), date_of("--to", raw.to)};
  // Compared only when both ends are given. Equal dates pass and choose a single day.
  if (options.period.from && options.period.to && *options.period.to < *options.period.from) {
    throw CLI::ValidationError("--to", raw.to + " is before --from " + raw.from);
  }

  // Pairs each option with its text, so that the two loops below can name the first option that is
  // wrongly present or missing.
  const std::array<std::pair<const NumberRange*, const std::string*>, 3> site{
      {{&kAlbedo, &raw.albedo}, {&kBowen, &raw.bowen}, {&kRoughness, &raw.roughness}}};
  if (!options.sector_path.empty() && !options.site_path.empty()) {
    throw CLI::ValidationError("--site-char", "and --sectors both give the sectors; give one");
  }
  // With a file of sectors, values on the command line are refused and not silently ignored, so a
  // user cannot believe that they took effect.
  if (!options.sector_path.empty() || !options.site_path.empty()) {
    const char* file = options.site_path.empty() ? "sector file" : "site characteristics file";
    for (const auto& [option, text] : site) {
      if (!text->empty()) {
        throw CLI::ValidationError(option->name,
                                   std::string("is given by the ") + file + "; leave it out");
      }
    }
    // Leaves options.site without a value: it is set only when the three numbers describe a single
    // sector.
    return;
  }
  // Looks for missing values before any is converted; otherwise an absent --albedo would be
  // reported as text that is not a decimal number.
  for (const auto& [option, text] : site) {
    if (text->empty()) {
      throw CLI::ValidationError(option->name,
                                 "is required for METPREP (or give the sectors with --sectors "
                                 "FILE or --site-char FILE)");
    }
  }
  // Braces evaluate their elements from left to right, so with several bad values the albedo is
  // the one reported.
  options.site = SiteCharacteristics{number_of(kAlbedo, raw.albedo), number_of(kBowen, raw.bowen),
                                     number_of(kRoughness, raw.roughness)};
}

// Declares the options of the main parser. CLI11 keeps references to the fields and writes through
// them during parse, so `raw` and `options` must outlive that call. The three positional arguments
// are filled in the order in which they are added here.
void add_options(CLI::App& app, RawOptions& raw, AermetOptions& options) {
  app.add_option("SURFACE_INPUT", options.surface_path,
                 "hourly surface records, local standard time")
      ->type_name("FILE")
      ->required();
  app.add_option("UPPERAIR_INPUT", options.upper_air_path, "sounding levels, UTC")
      ->type_name("FILE")
      ->required();
  app.add_option("OUTPUT_DIR", options.output_dir,
                 "folder for AERMET's input and control files (created if absent)")
      ->type_name("DIR")
      ->required();
  app.add_option(kLatitude.name, raw.latitude, "station latitude, degrees, negative south")
      ->type_name("DEGREES")
      ->required();
  app.add_option(kLongitude.name, raw.longitude, "station longitude, degrees, negative west")
      ->type_name("DEGREES")
      ->required();
  app.add_option(kElevation.name, raw.elevation, "station elevation, metres above sea level")
      ->type_name("METRES")
      ->required();
  app.add_option(kUtcOffset.name, raw.utc_offset,
                 "hours of the surface data's local standard time ahead of UTC, e.g. +8 or -7")
      ->type_name("HOURS")
      ->required();
  app.add_option("--upper-air-id", options.upper_air_id,
                 "upper-air station identifier (default: the station number of the soundings)")
      ->type_name("ID");
  app.add_option("--surface-id", options.surface_id,
                 "surface station identifier (default: the upper-air identifier)")
      ->type_name("ID");
  // The text has no default in RawOptions, because empty has a meaning of its own: no release was
  // asked for. IsMember runs during the parse, so convert meets one of these three names or an
  // empty text.
  app.add_option("--release", raw.release,
                 "AERMET release to prepare for (default: with --run the release the program "
                 "names, otherwise 24142)")
      ->type_name("RELEASE")
      ->check(CLI::IsMember({"24142", "16216", "11059"}));
  app.add_flag("--asos", options.asos,
               "the surface winds are ASOS winds (whole knots): AERMET adds 0.257 m/s to them");
  app.add_option(kAnemometerHeight, raw.anemometer_height,
                 "height of the surface station's anemometer above the ground, metres (AERMET's "
                 "NWS_HGT WIND; default: 10 m assumed)")
      ->type_name("METRES");
  app.add_flag("--no-fill", options.no_fill,
               "fill no isolated missing wind (by default a one-hour gap between two observed "
               "winds is interpolated and listed in substitutions.csv)");
  // When the option is absent CLI11 leaves the field alone, so the "cm" set in RawOptions stands.
  app.add_option("--precip-unit", raw.precipitation_unit,
                 "unit of surface value 14, mm or cm (default cm; see below)")
      ->type_name("UNIT")
      ->check(CLI::IsMember({"mm", "cm"}));
  app.add_option("--from", raw.from,
                 "first day written for AERMET, YYYY-MM-DD (default: the first day of the data)")
      ->type_name("DATE");
  app.add_option("--to", raw.to,
                 "last day written for AERMET, YYYY-MM-DD (default: the last day of the data)")
      ->type_name("DATE");
  // Neither these three nor the two files below are marked as required, since what is needed
  // depends on which of them are given; convert decides that.
  app.add_option(kAlbedo.name, raw.albedo, "noon albedo, 0 to 1, for METPREP")->type_name("NUMBER");
  app.add_option(kBowen.name, raw.bowen, "daytime Bowen ratio, for METPREP")->type_name("NUMBER");
  app.add_option(kRoughness.name, raw.roughness, "surface roughness length, metres, for METPREP")
      ->type_name("METRES");
  app.add_option("--sectors", options.sector_path,
                 "file of wind sectors, one 'START END ALBEDO BOWEN ROUGHNESS' a line, in place "
                 "of --albedo, --bowen and --roughness")
      ->type_name("FILE");
  app.add_option("--site-char", options.site_path,
                 "file of FREQ_SECT, SECTOR and SITE_CHAR lines in AERMET's keywords (annual, "
                 "seasonal or monthly, 1 to 12 sectors), in place of --albedo, --bowen and "
                 "--roughness")
      ->type_name("FILE");
  app.add_option("--run", options.aermet_path,
                 "run this AERMET executable in OUTPUT_DIR and judge its run")
      ->type_name("AERMET");
  app.add_flag("--force", options.force,
               "remove the files of an earlier run in OUTPUT_DIR and write them anew");
  // Read by CLI11 as an integer, without RawOptions. The range runs from 0, for no bound, to
  // 604800 seconds, which is a week.
  app.add_option("--stage-timeout", options.stage_timeout,
                 "stop an AERMET stage whose files have not grown for SECONDS (default 600; 0: "
                 "never); the release probe gets 30 s, or SECONDS if smaller")
      ->type_name("SECONDS")
      ->check(CLI::Range(0, 86400 * 7));
  // Declared here so that the help lists it; a line that uses it goes to parse_check before this
  // parser runs.
  app.add_option("--check", options.check_dir,
                 "with no other argument: check the .SFC and .PFL already in DIR as AERMOD will "
                 "read them, and write DIR/completeness.csv")
      ->type_name("DIR");
  app.add_flag("--ignore-checks", options.ignore_checks,
               "go on when the inputs FAIL korvadelin-qa's checks; the verdict repeats the FAILs");
}

}  // namespace

// Checks every character first and leaves only the conversion to from_chars, which would by itself
// accept "inf" and "nan" but no leading '+'. The sign is taken off and put back at the end:
// "-33.95" is scanned and converted as "33.95", then negated. ".5" passes; "1e3", " 5" and "1,5"
// stop at the first character that is neither digit nor point.
template <class Real>
std::optional<Real> plain_decimal(std::string_view text) {
  std::string_view digits = text;
  // Takes off one sign only, so the second one in "--5" is refused by the scan.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  bool seen_digit = false;
  std::size_t points = 0;
  for (const char c : digits) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      seen_digit = true;
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty text, "+" and ".", which hold no digit, and "1.2.3", which has two points.
  // After this `text` is not empty, as the call of front() below requires.
  if (!seen_digit || points > 1) return std::nullopt;
  Real value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed);
  // Digits alone do not ensure a result: a number too large for Real comes back as an error and is
  // refused, not turned into infinity.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return text.front() == '-' ? -value : value;
}

std::optional<double> parse_plain_decimal(std::string_view text) {
  return plain_decimal<double>(text);
}

std::optional<float> parse_plain_decimal_float(std::string_view text) {
  return plain_decimal<float>(text);
}

std::string number_text(double value) {
  char buffer[64];
  // Without a precision to_chars writes the fewest digits that read back as the same double, and
  // the fixed format allows no exponent. The value has to fit the 64 characters; the range bounds
  // written by number_in_range do, 0.0001 taking six.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

std::optional<double> number_in_range(const NumberRange& range, std::string_view text,
                                      qa::Bilingual& error) {
  // `error` is written only on failure, with one of two reasons. For --lat, "9O" is not a plain
  // decimal, while "91" is one but lies outside -90 to 90; "90" itself is accepted.
  const std::optional<double> value = parse_plain_decimal(text);
  if (!value) {
    error = qa::phrase(qa::LineCode::kNotPlainDecimal, {{"text", std::string(text)}});
  } else if (!(*value >= range.low && *value <= range.high)) {
    error =
        qa::phrase(qa::LineCode::kOutsideRange, {{"text", std::string(text)},
                                                 {"low", number_text(range.low)},
                                                 {"high", number_text(range.high)},
                                                 {"unit", static_cast<std::int64_t>(range.unit)}});
  } else {
    return value;
  }
  return std::nullopt;
}

namespace {

// Looks through the raw arguments before CLI11 sees them, starting after the program's name. Both
// "--check DIR" and "--check=DIR" count, at any place on the line, but a longer word such as
// "--checks" does not.
bool asks_for_check(int argc, const char* const* argv) {
  for (int n = 1; n < argc; ++n) {
    const std::string_view argument = argv[n];
    if (argument == "--check" || argument.starts_with("--check=")) return true;
  }
  return false;
}

// The check of an existing run folder takes the folder and nothing else.
ParsedCommandLine parse_check(int argc, const char* const* argv) {
  // A parser of its own, because the main one would demand the input files and the station.
  // Anything beside --check and the help is refused as unexpected.
  CLI::App app("Checks the .SFC and .PFL in DIR as AERMOD will read them.", "korvadelin-aermet");
  // Options start with '-' on every system: a path such as /data/x.txt is never an option.
  app.allow_windows_style_options(false);
  AermetOptions options;
  app.add_option("--check", options.check_dir, "the folder of an AERMET run")
      ->type_name("DIR")
      ->required()
      ->check([](const std::string& dir) {
        // CLI11 takes a returned text as the error message and an empty one as acceptance. The
        // folder's name must not be empty, since an empty check_dir means that no check was asked
        // for.
        return dir.empty() ? std::string("the folder's name is empty") : std::string();
      });
  ParsedCommandLine parsed;
  try {
    app.parse(argc, argv);
    // Reached only when the parse did not throw, so after help or an error the options stay
    // without a value.
    parsed.options = std::move(options);
  } catch (const CLI::CallForHelp&) {
    // The status stays kExitSuccess. The request for help is itself a CLI::Error, so its handler
    // has to stand before the general one, or help would end as an error.
    parsed.out = app.help();
  } catch (const CLI::Error& error) {
    parsed.status = kExitError;
    parsed.err = std::string("korvadelin-aermet: ") + error.what() + "\n" +
                 both_languages(qa::LineCode::kRunWithHelp) + "\n";
  }
  return parsed;
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, const char* const* argv) {
  // Has to come before the main parser, whose required arguments are absent from a line that only
  // asks for a check.
  if (asks_for_check(argc, argv)) return parse_check(argc, argv);
  const std::string description =
      qa::line_text(qa::LineCode::kAermetDescription, qa::Language::kEnglish) + "\n" +
      qa::line_text(qa::LineCode::kAermetDescription, qa::Language::kChinese);
  CLI::App app(description, "korvadelin-aermet");
  // Options start with '-' on every system: a path such as /data/x.txt is never an option.
  app.allow_windows_style_options(false);
  app.footer(kFooter);
  app.set_version_flag("--version", "korvadelin-aermet " KORVADELIN_VERSION);
  app.get_formatter()->column_width(28);
  RawOptions raw;
  AermetOptions options;
  add_options(app, raw, options);

  ParsedCommandLine parsed;
  try {
    app.parse(argc, argv);
    // Inside the try block, so that a bad value found here gets the same message form and exit
    // status as a mistake found by CLI11.
    convert(raw, options);
    parsed.options = std::move(options);
  } catch (const CLI::CallForHelp&) {
    parsed.out = app.help();
  } catch (const CLI::CallForVersion& version) {
    // The exception's text is the version string given to set_version_flag; it lacks a line end.
    parsed.out = std::string(version.what()) + '\n';
  } catch (const CLI::Error& error) {
    // CLI11 has exit codes of its own for each kind of error; they are dropped in favour of the
    // program's single status for a bad command line.
    parsed.status = kExitError;
    parsed.err = std::string("korvadelin-aermet: ") + error.what() + "\n" +
                 both_languages(qa::LineCode::kRunWithHelp) + "\n";
  }
  return parsed;
}

}  // namespace korvadelin::aermet
