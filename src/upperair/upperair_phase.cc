#include "upperair/upperair_phase.h"

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/files.h"
#include "upperair/fsl_block.h"
#include "upperair/sounding.h"

namespace korvadelin {

void run_upperair_phase(UnitFile& input, UnitFile& output, const StationPosition& position) {
  const Layout& layout = system_layouts().upper_air_record;
  RecordReader reader(input);
  UpperAirRecord record;
  const auto items = input_items(record);
  SoundingAssembler assembler;
  MonthName month_name;
  const auto write_line = [&output](const Layout& line, std::span<const OutputItem> values) {
    write_record(output, line, values);
  };
  for (std::int64_t n = 0; n < kUpperAirRecordBound; ++n) {
    if (!read_record(reader, layout, items)) break;
    if (assembler.accept(record) != SoundingAssembler::Outcome::kCloses) continue;
    // The block carries the station number of the record that closed it.
    write_fsl_block({assembler.levels(), assembler.date(), record.station, position}, month_name,
                    write_line);
  }
  // A sounding still open here is discarded: nothing closed it.
}

}  // namespace korvadelin
