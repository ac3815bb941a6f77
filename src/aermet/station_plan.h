// The preparation's reading: the site characteristics, and both station inputs read by the
// converter's rules into AERMET's data files, checked as korvadelin-qa checks them, summed up on
// the console and gathered into the run plan that the control files are written from.
#pragma once

#include <string>

#include "aermet/control_files.h"
#include "aermet/observed_hours.h"
#include "aermet/options.h"
#include "aermet/output_files.h"
#include "aermet/site_characteristics.h"
#include "aermet/substitutions.h"

namespace korvadelin {
class UnitFile;
}

namespace korvadelin::aermet {

// What the surface input tells the verdict: its observed hours, and the file of
// korvadelin-aermet's own fills, which is removed when the run ends.
struct InputFigures {
  ObservedHours observed;
  std::string scratch_dir;  // the run's private scratch folder
  std::string fills_path;
  ~InputFigures() {
    if (!fills_path.empty()) remove_if_present(fills_path);
  }
};

// The site characteristics, read and checked before anything is written.
SiteTable site_table_of(const AermetOptions& options);

// Reads both inputs as the converter does (upper air first), checks them as korvadelin-qa does,
// and writes AERMET's data files. The plan's site is left to the caller.
RunPlan write_station_files(const AermetOptions& options, const Route& route, UnitFile& surface,
                            UnitFile& upper_air, RunFiles& files, FillLog& fills,
                            InputFigures& figures);

}  // namespace korvadelin::aermet
