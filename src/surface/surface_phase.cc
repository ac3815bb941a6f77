#include "surface/surface_phase.h"

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/files.h"
#include "surface/surface_hour.h"

namespace korvadelin {

void run_surface_phase(UnitFile& input, UnitFile& output) {
  const SystemLayouts& layouts = system_layouts();
  RecordReader reader(input);
  SurfaceRecord record;
  // Only the values the lines use are converted; the others are checked.
  const auto items = line_input_items(record);
  WindCarryOver carry;
  for (std::int64_t n = 0; n < kSurfaceRecordBound; ++n) {
    if (!read_record(reader, layouts.surface_record, items)) break;
    // Line 1 goes out before line 2 is computed.
    write_record(output, layouts.surface_line1, output_items(compute_line1(record)));
    write_record(output, layouts.surface_line2, output_items(compute_line2(record, carry)));
  }
}

}  // namespace korvadelin
