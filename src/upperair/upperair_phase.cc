#include "upperair/upperair_phase.h"

#include "records/record_writer.h"
#include "run/files.h"
#include "upperair/fsl_block.h"

namespace korvadelin {

void run_upperair_phase(UnitFile& input, UnitFile& output, const StationPosition& position,
                        ReadPath path) {
  MonthName month_name;
  const bool walk = path == ReadPath::kGeneralWalk;
  const auto write_line = [&output, walk](const Layout& line, std::span<const OutputItem> values) {
    if (walk) {
      write_record_walk(output, line, values);
    } else {
      write_record(output, line, values);
    }
  };
  for_each_upper_air_record(
      input,
      [&](const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
          const SoundingAssembler& assembler) {
        if (outcome != SoundingAssembler::Outcome::kCloses) return;
        // The block carries the station number of the record that closed it.
        write_fsl_block({assembler.levels(), assembler.date(), record.station, position},
                        month_name, write_line);
      },
      nullptr, path);
  // A sounding still open here is discarded: nothing closed it.
}

}  // namespace korvadelin
