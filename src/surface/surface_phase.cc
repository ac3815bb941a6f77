/*
 * Writes two consecutive output lines for each surface hour, by handing the shared reading loop a
 * lambda that writes both before the next record is read.
 */
#include "surface/surface_phase.h"

#include "records/record_writer.h"
#include "run/files.h"

namespace korvadelin {

void run_surface_phase(UnitFile& input, UnitFile& output, ReadPath path) {
  const SystemLayouts& layouts = system_layouts();
  SurfaceRecord record;
  const auto write_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    write_record(output, layouts.surface_line1, output_items(line1));
    write_record(output, layouts.surface_line2, output_items(line2));
  };
  const auto write_hour_walk = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    write_record_walk(output, layouts.surface_line1, output_items(line1));
    write_record_walk(output, layouts.surface_line2, output_items(line2));
  };
  // Only the values the lines use are converted; the others are checked.
  if (path == ReadPath::kGeneralWalk) {
    // The null observer fills the slot before the path, which must be passed for reading to take
    // the general walk too.
    for_each_surface_hour(input, record, line_input_items(record), write_hour_walk, nullptr, path);
  } else {
    // The path is left to its default, so any value but kGeneralWalk reads as kFastWhenClean.
    for_each_surface_hour(input, record, line_input_items(record), write_hour);
  }
}

}  // namespace korvadelin
