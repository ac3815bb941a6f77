// The upper-air phase: reads every record of the upper-air input, assembles soundings and writes
// one FSL block for each sounding that a failing record closes. The reading and assembly are
// shared with korvadelin-aermet, which writes the blocks for AERMET.
#pragma once

#include <cstdint>

#include "records/record_reader.h"
#include "run/station_position.h"
#include "upperair/sounding.h"

namespace korvadelin {

class UnitFile;

inline constexpr std::int64_t kUpperAirRecordBound = 10'000'000;

// Reads the records of `input` as the phase does, up to the record bound, passes each to one
// assembler and hands `visit(record, outcome, assembler)` what the assembler made of it.
// `observer`, when given, sees the reading as it goes (a program that checks what it reads);
// `end`, when given, has the rest of the input read for it and says whether any was left after
// the bound.
template <class Visit>
void for_each_upper_air_record(UnitFile& input, Visit&& visit, ReadObserver* observer = nullptr,
                               ReadPath path = ReadPath::kFastWhenClean, InputEnd* end = nullptr) {
  const Layout& layout = system_layouts().upper_air_record;
  RecordReader reader(input, path, observer);
  UpperAirRecord record;
  const auto items = input_items(record);
  SoundingAssembler assembler;
  std::int64_t n = 0;
  for (; n < kUpperAirRecordBound; ++n) {
    if (!read_record(reader, layout, items)) break;
    const SoundingAssembler::Outcome outcome = assembler.accept(record);
    visit(static_cast<const UpperAirRecord&>(record), outcome,
          static_cast<const SoundingAssembler&>(assembler));
  }
  finish_input(reader, n, kUpperAirRecordBound, end);
}

// `path` kGeneralWalk reads and writes every record through the general walk: the reference that
// the fast paths must match.
void run_upperair_phase(UnitFile& input, UnitFile& output, const StationPosition& position,
                        ReadPath path = ReadPath::kFastWhenClean);

}  // namespace korvadelin
