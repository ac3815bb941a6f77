#include "surface/surface_phase.h"

#include "records/record_writer.h"
#include "run/files.h"

namespace korvadelin {

void run_surface_phase(UnitFile& input, UnitFile& output) {
  const SystemLayouts& layouts = system_layouts();
  SurfaceRecord record;
  // Only the values the lines use are converted; the others are checked.
  for_each_surface_hour(input, record, line_input_items(record),
                        [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
                          write_record(output, layouts.surface_line1, output_items(line1));
                          write_record(output, layouts.surface_line2, output_items(line2));
                        });
}

}  // namespace korvadelin
