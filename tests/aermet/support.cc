/*
 * Starts the built programs, assembles their command lines and turns AERMET's text outputs into
 * structs that tests can compare. The argument builders return plain string vectors to hand to the
 * two run functions, while the readers take a whole file's text and walk it line by line, dropping
 * lines that don't parse instead of reporting them. Nothing is kept between calls. The paths of
 * the programs, of the examples and of the AERMET builds are macros fixed when the tests are
 * compiled.
 */
#include "support.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <sstream>

namespace korvadelin::aermet::testing {

RunResult run_aermet_program(const std::vector<std::string>& args, const std::string& dir,
                             int timeout_seconds) {
  return korvadelin::testing::run_program(KORVADELIN_AERMET_BINARY, args, dir, timeout_seconds);
}

RunResult run_converter(const std::vector<std::string>& args, const std::string& dir) {
  return korvadelin::testing::run_program(KORVADELIN_BINARY, args, dir);
}

std::vector<std::string> position_args(const Station& s) {
  // Streams print a double with up to six significant digits and no trailing zeros, so 31.6
  // becomes "31.6", where std::to_string would give "31.600000".
  std::ostringstream lat, lon, elev;
  lat << s.latitude;
  lon << s.longitude;
  elev << s.elevation;
  return {"--lat",  lat.str(),  "--lon",        lon.str(),
          "--elev", elev.str(), "--utc-offset", std::to_string(s.utc_offset)};
}

std::vector<std::string> station_args(const Station& s) {
  std::vector<std::string> args = position_args(s);
  args.insert(args.end(), {"--albedo", "0.18", "--bowen", "0.8", "--roughness", "0.1"});
  return args;
}

std::vector<std::string> example_args(const std::string& out, std::vector<std::string> extra) {
  const std::string examples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";
  std::vector<std::string> args{examples + "surface.txt",
                                examples + "upperair.txt",
                                out,
                                "--lat",
                                "23.5",
                                "--lon",
                                "120.25",
                                "--elev",
                                "31.6",
                                "--utc-offset",
                                "+8",
                                "--albedo",
                                "0.15",
                                "--bowen",
                                "1",
                                "--roughness",
                                "0.1"};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::string aermet_executable(const std::string& release) {
#ifdef _WIN32
  // Built for Windows by tools/build-aermet.sh with FC=x86_64-w64-mingw32-gfortran.
  const std::string path = std::string(KORVADELIN_AERMET_DIR) + "/" + release + "/aermet.exe";
  // Existence is enough here, while the other branch also asks for execute permission; access
  // returns 0 on success.
  return ::access(path.c_str(), F_OK) == 0 ? path : "";
#else
  const std::string path = std::string(KORVADELIN_AERMET_DIR) + "/" + release + "/aermet";
  return ::access(path.c_str(), X_OK) == 0 ? path : "";
#endif
}

std::string aermet_missing_text(const std::string& release) {
  return "AERMET " + release +
         " not built in " KORVADELIN_AERMET_DIR
         ": run tools/build-aermet.sh ../shared/aermet " KORVADELIN_AERMET_DIR
         " (needs gfortran), or set KORVADELIN_AERMET_DIR";
}

std::string chinese_line(const std::string& text) {
  const std::size_t start = text.find('\n');
  if (start == std::string::npos) return "";
  // Without a second line end, find returns npos and the length becomes huge, which substr cuts to
  // the end of the text. For "a\nbc\nd", start is 1 and the next line end 4, so two characters,
  // "bc", are taken.
  return text.substr(start + 1, text.find('\n', start + 1) - start - 1);
}

bool holds_english_words(std::string line, const std::string& path) {
  // `path` must not be empty: find would match at 0 and erase nothing, for ever.
  for (std::size_t at; (at = line.find(path)) != std::string::npos;) line.erase(at, path.size());
  for (std::size_t n = 1; n < line.size(); ++n) {
    // The bytes of UTF-8 Chinese are negative where char is signed, and std::islower is undefined
    // for negative values other than EOF, hence the casts. "AERMET" and "hPa" pass, since neither
    // has two lowercase letters side by side.
    if (std::islower(static_cast<unsigned char>(line[n - 1])) != 0 &&
        std::islower(static_cast<unsigned char>(line[n])) != 0) {
      return true;
    }
  }
  return false;
}

std::vector<SfcHour> read_sfc(const std::string& text, std::string* header) {
  std::vector<SfcHour> hours;
  std::istringstream lines(text);
  std::string line;
  // getline stands first so that the header line is consumed even when the caller wants no header.
  if (std::getline(lines, line) && header != nullptr) *header = line;
  while (std::getline(lines, line)) {
    // year month day julian-day hour H u* w* VPTG Zic Zim L z0 B0 r(albedo) Ws Wd zref temp
    // ztemp ipcode pamt rh pres ccvr ...; words through std::stod, which also reads the NaN
    // that AERMET 16216 writes for a u* it could not compute.
    std::istringstream fields(line);
    std::vector<double> w;
    // The size is tested before the next word is read, so the words after the cloud cover, such as
    // NAD-SFC, never reach std::stod.
    for (std::string word; w.size() < 25 && fields >> word;) {
      try {
        w.push_back(std::stod(word));
      } catch (const std::exception&) {
        // Leaves fewer than 25 values, so the check below drops the whole line.
        break;
      }
    }
    if (w.size() < 25) continue;
    SfcHour h;
    h.year = static_cast<int>(w[0]);
    h.month = static_cast<int>(w[1]);
    h.day = static_cast<int>(w[2]);
    h.hour = static_cast<int>(w[4]);
    h.sensible_heat_flux = w[5];
    h.convective_height = w[9];
    h.wind_speed = w[15];
    h.wind_direction = w[16];
    h.reference_height = w[17];
    h.temperature = w[18];
    h.precipitation = w[21];
    h.humidity = w[22];
    h.pressure = w[23];
    h.cloud_cover = w[24];
    hours.push_back(h);
  }
  return hours;
}

std::optional<SfcHour> find_hour(const std::vector<SfcHour>& hours, int year, int month, int day,
                                 int hour) {
  for (const SfcHour& h : hours) {
    // Comparing modulo 100 lets 2015 match the 15 that a .SFC line holds; the first match wins.
    if (h.year % 100 == year % 100 && h.month == month && h.day == day && h.hour == hour) return h;
  }
  return std::nullopt;
}

std::vector<PflLevel> read_pfl(const std::string& text) {
  // year month day hour height top-flag direction speed temperature sigma-theta sigma-w
  std::vector<PflLevel> levels;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PflLevel p;
    int top = 0;
    fields >> p.year >> p.month >> p.day >> p.hour >> p.height >> top >> p.direction >> p.speed >>
        p.temperature;
    // A blank or short line fails an extraction and is dropped; the sigma columns are left unread.
    if (fields) levels.push_back(p);
  }
  return levels;
}

std::optional<QaLevel> find_qa_level(const std::string& text, bool current, int date, int hour,
                                     double pressure) {
  std::istringstream lines(text);
  std::string line;
  bool in_sounding = false;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    if (current) {
      // DATE SND HR LEV UAPR UAHT UATT UATD UAWD UAWS
      int day = 0, sounding = 0, at_hour = 0, level = 0;
      QaLevel q;
      fields >> day >> sounding >> at_hour >> level >> q.pressure >> q.height >> q.temperature >>
          q.dew_point >> q.direction >> q.speed;
      if (fields && day == date && at_hour == hour && std::abs(q.pressure - pressure) < 0.05) {
        return q;
      }
      continue;
    }
    if (line.rfind("*", 0) == 0) continue;
    std::vector<double> values;
    for (double v = 0.0; fields >> v;) values.push_back(v);
    if (values.size() == 2) {  // YYMMDDHH and the number of levels
      const long stamp = static_cast<long>(values[0]);
      // For date 20150302 and hour 8, the stamp 15030208 gives 150302 and 8. Each two-number line
      // sets this anew, so the levels of other soundings are passed over.
      in_sounding = stamp / 100 == date % 1000000 && stamp % 100 == hour;
    } else if (in_sounding && values.size() == 6 && std::abs(values[0] / 10.0 - pressure) < 0.05) {
      // Height and direction are whole units in these files; the other four are tenths, so 10095
      // is 1009.5 hPa.
      return QaLevel{values[0] / 10.0, values[1], values[2] / 10.0,
                     values[3] / 10.0, values[4], values[5] / 10.0};
    }
  }
  return std::nullopt;
}

}  // namespace korvadelin::aermet::testing
