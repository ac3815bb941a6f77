// The route through AERMET for each release: the names of the files in the output folder, the
// stages and their control files. 24142 runs all its stages from one control file named on its
// command line; 11059 and 16216 read AERMET.INP from their working folder and upper-case every
// file name they are given, so their files have upper-case names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "aermet/options.h"
#include "aermet/site_characteristics.h"
#include "aermet/sounding_window.h"
#include "aermet/surface_extract.h"
#include "qa/lines.h"
#include "qa/provenance.h"
#include "qa/verdict.h"

namespace korvadelin::aermet {

struct Sector {
  double start = 0.0;  // degrees, clockwise from north
  double end = 0.0;
  SiteCharacteristics site;
};

// One run of the AERMET executable.
struct Stage {
  qa::LineCode title;        // for the console
  std::string control_file;  // written by this program
  std::string report;        // written by AERMET
  std::string messages;
  std::string console_log;  // AERMET's standard output and error
};

struct Route {
  std::string upper_air_file;          // the FSL file
  std::string surface_file;            // the EXTRACT file (24142) or the converter's two-line file
  bool control_file_argument = false;  // 24142: the control file is AERMET's argument
  std::string control_copy;            // 11059/16216: AERMET.INP, the file AERMET reads
  std::vector<Stage> stages;
  std::string surface_output;  // the .SFC and .PFL files of METPREP
  std::string profile_output;
  // The other files AERMET writes: the upper air's extract and QA files, the surface's QA file,
  // and the merged file of 11059/16216 (empty for 24142).
  std::string upper_air_extract;
  std::string upper_air_qa;
  std::string surface_qa;
  std::string merged;
};

Route route_for(Release release);

// Everything the control files say about the station and the data.
struct RunPlan {
  Release release = Release::k24142;
  AermetLocation upper_air;
  AermetLocation surface;
  DateHour upper_air_first;  // the upper-air extraction window
  DateHour upper_air_last;
  DateHour surface_first;  // the surface hours' dates
  DateHour surface_last;
  bool asos = false;
  double anemometer_height = kAssumedAnemometerHeight;  // metres, NWS_HGT WIND
  bool anemometer_height_given = false;                 // not assumed
  SiteTable site;
  std::optional<SoundingWindow> window;  // the morning sounding's window around sunrise
  std::int64_t input_calms = 0;          // calm hours of the surface input
  std::string ignored_failures;          // FAIL reasons the run went on despite, for the verdict
  qa::Assessment screening;              // korvadelin-qa's judgement of the inputs
  std::int64_t input_hours = 0;          // surface hours written for AERMET
  std::int64_t soundings = 0;            // soundings written for AERMET
  qa::InputProvenance surface_input;     // size and SHA-256 of the bytes read, for the page
  qa::InputProvenance upper_air_input;
};

// The text of each stage's control file, in the order of route.stages.
std::vector<std::string> control_texts(const RunPlan& plan, const Route& route);

}  // namespace korvadelin::aermet
