// Support for the korvadelin-aermet tests: the built programs, the AERMET executables built from
// source, and reading AERMET's METPREP outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "station_generator.h"
#include "support/program.h"

namespace korvadelin::aermet::testing {

using korvadelin::testing::RunResult;

// Runs the built korvadelin-aermet (or korvadelin) with `args` in `dir`.
RunResult run_aermet_program(const std::vector<std::string>& args, const std::string& dir,
                             int timeout_seconds = 300);
RunResult run_converter(const std::vector<std::string>& args, const std::string& dir);

// The position options of korvadelin-aermet for `station` (--lat, --lon, --elev, --utc-offset),
// and the same with the site characteristics the tests use (albedo 0.18, Bowen ratio 0.8,
// roughness 0.1 m).
std::vector<std::string> position_args(const Station& station);
std::vector<std::string> station_args(const Station& station);

// The arguments of a run on the example week writing to `out`: the example's files, its station
// (23.5 N, 120.25 E, 31.6 m, UTC+8) and site characteristics (albedo 0.15, Bowen ratio 1,
// roughness 0.1 m), then `extra`.
std::vector<std::string> example_args(const std::string& out, std::vector<std::string> extra);

// The AERMET executable of `release` ("24142", "16216", "11059"), or "" when it is not built.
std::string aermet_executable(const std::string& release);

// The line that a test without the executable skips with.
std::string aermet_missing_text(const std::string& release);

// The Chinese line of a refusal (its second line) with `path` taken out, and whether it still
// holds an English word (two lowercase letters in a row): a fault's words left untranslated.
std::string chinese_line(const std::string& text);
bool holds_english_words(std::string line, const std::string& path);

// One hour of a METPREP .SFC file: the fields that the tests trace.
struct SfcHour {
  int year = 0, month = 0, day = 0, hour = 0;
  double sensible_heat_flux = 0.0;  // W/m2
  double convective_height = 0.0;   // Zic, metres; -999 missing
  double wind_speed = 0.0;          // m/s
  double wind_direction = 0.0;      // degrees
  double reference_height = 0.0;    // of the wind, metres
  double temperature = 0.0;         // K
  double precipitation = 0.0;       // mm/h
  double humidity = 0.0;            // per cent
  double pressure = 0.0;            // hPa
  double cloud_cover = 0.0;         // tenths
};

// The data lines of a .SFC file. The first line, its header, is returned in `header`.
std::vector<SfcHour> read_sfc(const std::string& text, std::string* header = nullptr);

// The hour of `hours` dated year (two or four digits), month, day, hour; nullopt when absent.
std::optional<SfcHour> find_hour(const std::vector<SfcHour>& hours, int year, int month, int day,
                                 int hour);

// One level of a METPREP .PFL file.
struct PflLevel {
  int year = 0, month = 0, day = 0, hour = 0;
  double height = 0.0;
  double direction = 0.0;
  double speed = 0.0;
  double temperature = 0.0;  // degrees Celsius
};
std::vector<PflLevel> read_pfl(const std::string& text);

// One level of a sounding as AERMET's upper-air QA output holds it, in local standard time.
struct QaLevel {
  double pressure = 0.0;  // hPa
  double height = 0.0;    // metres above the ground
  double temperature = 0.0;
  double dew_point = 0.0;
  double direction = 0.0;
  double speed = 0.0;  // m/s
};

// The level at `pressure` of the sounding dated `date` (YYYYMMDD) and local `hour`, from the
// upper-air QA output of 24142 (one line per level) or of 11059/16216 (a date line, then levels
// in tenths).
std::optional<QaLevel> find_qa_level(const std::string& text, bool current, int date, int hour,
                                     double pressure);

}  // namespace korvadelin::aermet::testing
