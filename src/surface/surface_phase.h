// The surface phase: every hourly record of the surface input becomes two output lines. The
// reading of the hours is shared with korvadelin-aermet, which writes them in AERMET's layouts.
#pragma once

#include <cstdint>
#include <span>

#include "records/record_reader.h"
#include "surface/surface_hour.h"

namespace korvadelin {

class UnitFile;

inline constexpr std::int64_t kSurfaceRecordBound = 1'000'000;

// Reads the hours of `input` as the phase does, up to the record bound, with the wind carried
// over, into `record` through `items` (input_items or line_input_items of `record`), and hands
// each hour's lines to `visit(line1, line2)`, with how each item was screened and whether the
// wind was carried; `record` holds the hour meanwhile. `observer`, when given, sees the reading
// as it goes; `end`, when given, has the rest of the input read for it and says whether any was
// left after the bound.
template <class Visit>
void for_each_surface_hour(UnitFile& input, SurfaceRecord& record, std::span<const InputItem> items,
                           Visit&& visit, ReadObserver* observer = nullptr,
                           ReadPath path = ReadPath::kFastWhenClean, InputEnd* end = nullptr) {
  const Layout& layout = system_layouts().surface_record;
  RecordReader reader(input, path, observer);
  WindCarryOver carry;
  std::int64_t n = 0;
  for (; n < kSurfaceRecordBound; ++n) {
    if (!read_record(reader, layout, items)) break;
    const SurfaceLine1 line1 = compute_line1(record);
    visit(line1, compute_line2(record, carry));
  }
  finish_input(reader, n, kSurfaceRecordBound, end);
}

// `path` kGeneralWalk reads and writes every record through the general walk: the reference that
// the fast paths must match.
void run_surface_phase(UnitFile& input, UnitFile& output, ReadPath path = ReadPath::kFastWhenClean);

}  // namespace korvadelin
