// The korvadelin-aermet command line: the two station files, the output folder, the station, the
// AERMET release and the site characteristics, parsed into a plain options value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "aermet/aermet_release.h"
#include "aermet/chosen_period.h"
#include "qa/reason.h"
#include "run/arguments.h"

namespace korvadelin::aermet {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitAermetFailed = 1;  // AERMET did not finish cleanly, or AERMOD cannot
                                             // read its output whole
inline constexpr int kExitError = 2;         // a bad command line, an input or output error
inline constexpr int kExitIncomplete = 3;
// A stage whose report, messages, log and outputs have not changed for this long is taken for
// hung: METPREP of a year writes within seconds.
inline constexpr int kDefaultStageTimeout = 600;  // AERMET finished, but a quarter is under 90 %

// The AERMET releases (aermet/aermet_release.h): one type for both companions.
using Release = AermetRelease;

// The unit of value 14 of the surface input. The converter writes value 14 × 1000 and the older
// releases read that item as hundredths of a millimetre, so centimetres are what those
// releases assume.
enum class PrecipitationUnit { kCentimetre, kMillimetre };

struct SiteCharacteristics {
  double albedo = 0.0;
  double bowen = 0.0;
  double roughness = 0.0;  // metres
};

struct AermetOptions {
  std::string surface_path;
  std::string upper_air_path;
  std::string output_dir;
  double latitude = 0.0;   // degrees, negative south
  double longitude = 0.0;  // degrees, negative west
  double elevation = 0.0;  // metres
  // The same three in single precision, for the FSL file. Both are read as plain decimals, so
  // --lat 23 is 23 degrees; the converter's own position arguments are Fortran-style F fields,
  // where "23" with no point would mean 0.00023.
  StationPosition fsl_position;
  int utc_offset = 0;        // hours of the surface data's local standard time ahead of UTC
  std::string upper_air_id;  // empty: the station number of the sounding data
  std::string surface_id;    // empty: the same as the upper-air identifier
  Release release = Release::k24142;
  bool release_given = false;  // --release was given, rather than taken from the program
  bool asos = false;
  // The surface station's anemometer height, metres (AERMET's NWS_HGT WIND); nullopt: not given,
  // and the usual 10 m is assumed.
  std::optional<double> anemometer_height;
  bool no_fill = false;  // fill no isolated missing wind
  PrecipitationUnit precipitation_unit = PrecipitationUnit::kCentimetre;
  std::optional<SiteCharacteristics> site;  // one sector, from --albedo, --bowen, --roughness
  std::string sector_path;                  // empty: one sector from `site`
  std::string site_path;    // a FREQ_SECT/SECTOR/SITE_CHAR file, in place of the two above
  std::string aermet_path;  // empty: print the commands, do not run them
  bool force = false;
  // The bound of an AERMET stage, in seconds without any growth of its files; 0: none.
  int stage_timeout = kDefaultStageTimeout;
  bool ignore_checks = false;  // prepare and run even when the inputs FAIL korvadelin-qa's checks
  std::string check_dir;       // not empty: only check the .SFC and .PFL of this run folder
  ChosenPeriod period;         // --from and --to: the days written for AERMET
};

// What parsing the command line came to: options to run with, or an exit status after the help
// text, the version, or an error message has been written.
struct ParsedCommandLine {
  std::optional<AermetOptions> options;
  int status = kExitSuccess;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

ParsedCommandLine parse_command_line(int argc, const char* const* argv);

// A numeric option and the range it is checked against, bounds included.
// The unit of a range, as the words of a number outside it name it.
enum class RangeUnit : std::int64_t { kNone, kDegrees, kMetres, kHours };

struct NumberRange {
  const char* name;
  double low;
  double high;
  RangeUnit unit;
};

inline constexpr NumberRange kAlbedoRange{"--albedo", 0.0, 1.0, RangeUnit::kNone};
inline constexpr NumberRange kBowenRange{"--bowen", -10.0, 10.0, RangeUnit::kNone};
inline constexpr NumberRange kRoughnessRange{"--roughness", 0.0001, 5.0, RangeUnit::kMetres};

// The anemometer height that AERMET assumes for surface winds when none is given, metres.
inline constexpr double kAssumedAnemometerHeight = 10.0;
// AERMET refuses an anemometer height of 0 or less, and warns above this many metres.
inline constexpr double kHighestUsualAnemometerHeight = 30.0;

// The value of `text` when it is a plain decimal number within `range`; otherwise nullopt, and
// `error` says why, in both languages.
std::optional<double> number_in_range(const NumberRange& range, std::string_view text,
                                      qa::Bilingual& error);

// A decimal number such as "-33.95" or "+8": an optional sign, digits and at most one point,
// nothing else. Returns nullopt for any other text.
std::optional<double> parse_plain_decimal(std::string_view text);
std::optional<float> parse_plain_decimal_float(std::string_view text);

// A number as short as it can be written exactly: 0.15, 1, 1611.5.
std::string number_text(double value);

}  // namespace korvadelin::aermet
