#include "upperair/upperair_phase.h"

#include "records/record_reader.h"
#include "run/files.h"

namespace korvadelin {

void run_upperair_phase(UnitFile& input, UnitFile& /*output*/, const StationPosition& /*position*/) {
  const Layout& layout = system_layouts().upper_air_record;
  RecordReader reader(input);
  std::int32_t station = 0, year = 0, month = 0, day = 0, hour = 0, height = 0, direction = 0;
  float pressure = 0, temperature = 0, dew_point = 0, speed = 0;
  const InputItem items[] = {station,     year,      month,     day,       hour, pressure,
                             height,      temperature, dew_point, direction, speed};
  for (std::int64_t n = 0; n < kUpperAirRecordBound; ++n) {
    if (!reader.read_record(layout, items)) break;
  }
}

}  // namespace korvadelin
