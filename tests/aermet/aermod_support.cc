#include "aermod_support.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/program.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

constexpr int kAermodTimeoutSeconds = 600;  // generous, for multi-year sets
constexpr std::size_t kMessageLines = 10;

// The id after `key` ("SF_ID:") in a .SFC header, "0" when blank. AERMOD reads the ids as
// numbers and compares them with SURFDATA and UAIRDATA; a blank id matches an id of 0.
std::string header_id(const std::string& header, const std::string& key) {
  const std::size_t at = header.find(key);
  if (at == std::string::npos) return "0";
  std::istringstream rest(header.substr(at + key.size()));
  std::string id;
  rest >> id;
  return id.empty() || id.find(':') != std::string::npos ? "0" : id;
}

// The four-digit year of the first hour of a .SFC file (its years have two digits). AERMOD
// takes the SURFDATA year as the first year of the file and as the base of its century window.
int first_year(const std::string& sfc_text) {
  std::istringstream lines(sfc_text);
  std::string line;
  int year = 0;
  if (std::getline(lines, line) && std::getline(lines, line)) std::istringstream(line) >> year;
  if (year >= 100) return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

std::string deck(const std::string& sfc, const std::string& pfl, const std::string& surface_id,
                 const std::string& upper_air_id, int year, double profile_base_m) {
  // Two rings of eight receptors, few enough to keep runs on five-year sets short, on flat
  // ground at the profile base; the default elevated-terrain mode wants each receptor's
  // elevation and hill height.
  constexpr int kDirections = 8;
  std::ostringstream d;
  d << "CO STARTING\n"
       "   TITLEONE korvadelin-aermet met data through AERMOD\n"
       "   MODELOPT DFAULT CONC\n"
       "   AVERTIME 1 24 PERIOD\n"
       "   POLLUTID OTHER\n"
       "   RUNORNOT RUN\n"
       "CO FINISHED\n"
       "SO STARTING\n";
  // Unit emission (1 g/s) from a 35 m stack, gas at 400 K and 15 m/s, 2.5 m across.
  d << "   LOCATION STACK POINT 0.0 0.0 " << profile_base_m << "\n"
    << "   SRCPARAM STACK 1.0 35.0 400.0 15.0 2.5\n"
       "   SRCGROUP ALL\n"
       "SO FINISHED\n"
       "RE STARTING\n"
       "   GRIDPOLR RING STA\n"
       "   GRIDPOLR RING ORIG 0.0 0.0\n"
       "   GRIDPOLR RING DIST 500.0 2000.0\n"
       "   GRIDPOLR RING GDIR "
    << kDirections << " 45.0 45.0\n";
  for (int row = 1; row <= kDirections; ++row) {
    d << "   GRIDPOLR RING ELEV " << row << " 2*" << profile_base_m << "\n"
      << "   GRIDPOLR RING HILL " << row << " 2*" << profile_base_m << "\n";
  }
  d << "   GRIDPOLR RING END\n"
       "RE FINISHED\n"
       "ME STARTING\n"
    << "   SURFFILE " << sfc << "\n"
    << "   PROFFILE " << pfl << "\n"
    << "   SURFDATA " << surface_id << ' ' << year << "\n"
    << "   UAIRDATA " << upper_air_id << ' ' << year << "\n"
    << "   PROFBASE " << profile_base_m << " METERS\n"
    << "ME FINISHED\n"
       "OU STARTING\n"
       "   RECTABLE ALLAVE FIRST\n"
       "OU FINISHED\n";
  return d.str();
}

// N of " A Total of   N <label>", when `line` is that line.
bool total_of(const std::string& line, const std::string& label, std::int64_t* n) {
  static const std::string kPrefix = " A Total of ";
  if (!line.starts_with(kPrefix) || line.find(label) == std::string::npos) return false;
  const std::size_t digits = line.find_first_not_of(' ', kPrefix.size());
  if (digits == std::string::npos) return false;
  const char* end = line.data() + line.size();
  return std::from_chars(line.data() + digits, end, *n).ec == std::errc();
}

}  // namespace

std::string aermod_executable() {
#ifdef _WIN32
  // Built for Windows by tools/build-aermod.sh with FC=x86_64-w64-mingw32-gfortran.
  const std::string path = std::string(KORVADELIN_AERMOD_DIR) + "/21112/aermod.exe";
  return ::access(path.c_str(), F_OK) == 0 ? path : "";
#else
  const std::string path = std::string(KORVADELIN_AERMOD_DIR) + "/21112/aermod";
  return ::access(path.c_str(), X_OK) == 0 ? path : "";
#endif
}

std::string aermod_missing_text() {
  return "AERMOD 21112 not built in " KORVADELIN_AERMOD_DIR
         ": run tools/build-aermod.sh ../shared/aermod " KORVADELIN_AERMOD_DIR
         " (needs gfortran), or set KORVADELIN_AERMOD_DIR";
}

AermodTotals read_aermod_totals(const std::string& output) {
  // A run with warnings or a setup error writes a summary after setup as well; the last one,
  // after the hours, holds the counts of the whole run.
  AermodTotals totals;
  const std::size_t summary = output.rfind("Message Summary");
  if (summary == std::string::npos) return totals;
  std::istringstream lines(output.substr(summary));
  std::string line;
  bool in_errors = false;
  std::vector<std::string> errors;
  while (std::getline(lines, line)) {
    if (total_of(line, "Fatal Error Message(s)", &totals.fatal_errors)) totals.ran = true;
    total_of(line, "Hours Were Processed", &totals.hours_processed);
    total_of(line, "Calm Hours Identified", &totals.calm_hours);
    total_of(line, "Missing Hours Identified", &totals.missing_hours);
    if (line.find("FATAL ERROR MESSAGES") != std::string::npos) {
      in_errors = true;
    } else if (line.find("WARNING MESSAGES") != std::string::npos) {
      in_errors = false;
    } else if (in_errors && line.find_first_not_of(' ') != std::string::npos &&
               line.find("NONE") == std::string::npos && errors.size() < kMessageLines) {
      errors.push_back(line);
    }
  }
  for (const std::string& e : errors) totals.messages += e + "\n";
  return totals;
}

AermodTotals run_aermod(const std::string& dir, const std::string& sfc, const std::string& pfl,
                        double profile_base_m) {
  const std::string sfc_text = korvadelin::testing::read_file(dir + "/" + sfc);
  const std::string header = sfc_text.substr(0, sfc_text.find('\n'));
  std::ofstream(dir + "/aermod.inp")
      << deck(sfc, pfl, header_id(header, "SF_ID:"), header_id(header, "UA_ID:"),
              first_year(sfc_text), profile_base_m);
  const korvadelin::testing::RunResult r = korvadelin::testing::run_program(
      aermod_executable(), {"aermod.inp", "aermod.out"}, dir, kAermodTimeoutSeconds);
  AermodTotals totals = read_aermod_totals(korvadelin::testing::read_file(dir + "/aermod.out"));
  if (!totals.ran) {
    totals.messages = "no totals in " + dir + "/aermod.out; AERMOD exit status " +
                      std::to_string(r.status) + "\n" + r.out + r.err;
  }
  return totals;
}

}  // namespace korvadelin::aermet::testing
