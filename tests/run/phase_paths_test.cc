// Both phases on random inputs of mostly clean lines, through the fast paths and through the
// general walk alone: the same output bytes and the same failure. The clean lines take the fixed
// lines' reads and writes; values beyond the ready-made texts, unusual fields and short lines
// make single lines fall back.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "records/fixed_lines.h"
#include "records/record_reader.h"
#include "run/arguments.h"
#include "run/failure.h"
#include "run/files.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin {
namespace {

class FieldMaker {
 public:
  explicit FieldMaker(std::uint64_t seed) : engine_(seed) {}

  // A field of `column`'s width: mostly digits in the common shape, at times a blank field, a
  // wider value, or a shape that only the general conversion reads.
  std::string field(const FixedColumn& column) {
    const auto width = static_cast<std::size_t>(column.width);
    switch (below(40)) {
      case 0:
        return std::string(width, ' ');
      case 1:  // a plus sign alone reads as +0.0, but fails an I field
        if (column.kind == StepKind::kReal) return std::string(width - 1, ' ') + "+";
        break;
      case 2:
        return fit(column.kind == StepKind::kReal ? "1E1" : "+1", width);
      case 3:
        return fit(" 1 2", width);
      default:
        break;
    }
    const bool point = column.kind == StepKind::kReal && column.digits > 0 && below(8) != 0;
    const std::size_t room = width - (point ? 1 : 0);
    const std::size_t digit_count = 1 + below(room);
    std::string text;
    for (std::size_t n = 0; n < digit_count; ++n) text += static_cast<char>('0' + below(10));
    if (point) {
      const auto after = static_cast<std::size_t>(column.digits);
      text = text.size() > after ? text : std::string(after + 1 - text.size(), '0') + text;
      text.insert(text.size() - after, ".");
    }
    if (text.size() < width && below(3) == 0) text = "-" + text;
    return fit(text, width);
  }

  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }

 private:
  static std::string fit(const std::string& text, std::size_t width) {
    return text.size() >= width ? text.substr(text.size() - width)
                                : std::string(width - text.size(), ' ') + text;
  }
  std::mt19937_64 engine_;
};

template <std::size_t kCount>
std::string random_input(FieldMaker& maker, const std::array<FixedColumn, kCount>& columns,
                         std::size_t lines) {
  std::string input;
  for (std::size_t n = 0; n < lines; ++n) {
    std::string line;
    for (const FixedColumn& column : columns) {
      line.resize(static_cast<std::size_t>(column.offset), ' ');
      line += maker.field(column);
    }
    // Cut short at a field's first column: a cut inside a field may leave it a bad value.
    if (maker.below(50) == 0) {
      line.resize(static_cast<std::size_t>(columns[maker.below(kCount)].offset));
    }
    input += line + (maker.below(30) == 0 ? "\r\n" : "\n");
  }
  // A bad byte in one input of four, most likely in a field.
  if (maker.below(4) == 0) {
    char& byte = input[maker.below(input.size())];
    if (byte != '\n' && byte != '\r') byte = 'x';
  }
  return input;
}

// The phase's output, then its failure text, if any.
template <class Phase>
std::string run_in_memory(const std::string& input, int input_unit, int output_unit, Phase phase) {
  std::string output;
  UnitFile in(input_unit, MemoryFile{input, {}});
  UnitFile out(output_unit, MemoryFile{{}, [&output](std::string_view bytes) { output += bytes; }});
  try {
    phase(in, out);
  } catch (const RunFailure& failure) {
    output += "|" + failure.text();
  }
  out.finish();
  return output;
}

TEST(PhasePaths, FastPathsWriteWhatTheGeneralWalkWrites) {
  FieldMaker maker(11);
  const StationPosition position{23.5f, 120.25f, 31.6f};
  std::size_t failures = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const std::string upper_air = random_input(maker, kUpperAirRecordColumns, 400);
    const auto upper_air_phase = [&position](ReadPath path) {
      return [&position, path](UnitFile& in, UnitFile& out) {
        run_upperair_phase(in, out, position, path);
      };
    };
    const std::string fast = run_in_memory(upper_air, kUpperAirInputUnit, kUpperAirOutputUnit,
                                           upper_air_phase(ReadPath::kFastWhenClean));
    ASSERT_EQ(fast, run_in_memory(upper_air, kUpperAirInputUnit, kUpperAirOutputUnit,
                                  upper_air_phase(ReadPath::kGeneralWalk)));

    const std::string surface = random_input(maker, kSurfaceRecordColumns, 40);
    const auto surface_phase = [](ReadPath path) {
      return [path](UnitFile& in, UnitFile& out) { run_surface_phase(in, out, path); };
    };
    const std::string fast_hours = run_in_memory(surface, kSurfaceInputUnit, kSurfaceOutputUnit,
                                                 surface_phase(ReadPath::kFastWhenClean));
    ASSERT_EQ(fast_hours, run_in_memory(surface, kSurfaceInputUnit, kSurfaceOutputUnit,
                                        surface_phase(ReadPath::kGeneralWalk)));
    if (fast.find('|') != std::string::npos) ++failures;
    if (fast_hours.find('|') != std::string::npos) ++failures;
  }
  // Some inputs end in a bad field, most run through.
  EXPECT_GT(failures, 5u);
  EXPECT_LT(failures, 50u);
}

}  // namespace
}  // namespace korvadelin
