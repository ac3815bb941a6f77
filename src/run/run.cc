#include "run/run.h"

#include <new>
#include <optional>
#include <vector>

#include "run/arguments.h"
#include "run/console.h"
#include "run/failure.h"
#include "run/files.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin {
namespace {

void report(const RunFailure& failure) {
  // Diagnostics go straight to standard error, before any buffered bytes are written.
  write_unchecked(kStderr, failure.location_line() + "\n" + failure.error_line() + "\n");
}

// The units in the order of their opens; unit n sits at index n - 1.
struct OpenFiles {
  std::optional<UnitFile> units[4];

  UnitFile& open(int unit, std::string_view argument, bool input) {
    std::vector<FileIdentity> before;
    for (const auto& file : units) {
      if (file) before.push_back(file->identity());
    }
    return units[unit - 1].emplace(unit, path_from_argument(argument), input, before);
  }
};

void run_sequence(const char* const* argv, Console& console, OpenFiles& files) {
  const StationPosition position = convert_station_position(argv[5], argv[6], argv[7]);
  console.line({kSurfaceNameLabel, echo_field(argv[1])});
  console.line({kUpperAirNameLabel, echo_field(argv[2])});

  UnitFile& surface_input = files.open(kSurfaceInputUnit, argv[1], true);
  UnitFile& upper_air_input = files.open(kUpperAirInputUnit, argv[2], true);
  UnitFile& surface_output = files.open(kSurfaceOutputUnit, argv[3], false);
  UnitFile& upper_air_output = files.open(kUpperAirOutputUnit, argv[4], false);

  run_upperair_phase(upper_air_input, upper_air_output, position);
  console.line({kUpperAirDoneText});
  console.line({kSurfaceStartText});
  run_surface_phase(surface_input, surface_output);
  console.line({kSurfaceDoneText});
}

// The run sequence with its failure reported: the exit status it leaves.
int run_reported(const char* const* argv, Console& console, OpenFiles& files) {
  try {
    run_sequence(argv, console, files);
  } catch (const RunFailure& failure) {
    report(failure);
    return kExitFailure;
  }
  return kExitNormal;
}

// The console's last lines written: a console that cannot take them turns a normal end into a
// failure, as an output file that cannot be completed does.
int flush_console(Console& console, int status) {
  try {
    console.flush();
  } catch (const RunFailure& failure) {
    report(failure);
    if (status == kExitNormal) status = kExitFailure;
  }
  return status;
}

int show_usage(Console& console) {
  try {
    console.line({kUsageText});
    console.line({kUsageLine});
  } catch (const RunFailure& failure) {
    report(failure);
    return kExitFailure;
  }
  return flush_console(console, kExitNormal);
}

}  // namespace

int run(int argc, const char* const* argv) {
  Console console(kStdout);
  if (argc - 1 != kArgumentCount) return show_usage(console);

  int status = kExitNormal;
  OpenFiles files;
  try {
    status = run_reported(argv, console, files);
  } catch (const std::bad_alloc&) {
    // Reported here rather than by the program entry, so that the files are still completed.
    report_memory_exhaustion(kStderr);
    status = kExitMemory;
  }

  // The process end: every open file is completed and closed, whatever ended the run.
  for (auto& file : files.units) {
    if (!file) continue;
    try {
      file->finish();
    } catch (const RunFailure& failure) {
      report(failure);
      if (status == kExitNormal) status = kExitFailure;
    }
  }
  return flush_console(console, status);
}

}  // namespace korvadelin
