// Fuzz target for whole records: arbitrary bytes as an upper-air input and as a surface input,
// each run through its phase in-process on scratch files. Checked besides not crashing:
// - a phase either completes or fails with one of the field texts, naming its input unit;
// - every record written before a failure is in the output, whole;
// - the upper-air output is a sequence of FSL blocks: a 38-column line of type 254, then the
//   lines of types 1, 2 and 3 and the level lines, all of 49 columns, as many in all as the
//   count in the type 2 line says;
// - the surface output alternates lines of 69 and 83 columns, two for every record; when the run
//   completes on an input without CR, there is one record per line;
// - each phase gives the same output, and the same failure, as a run that reads and writes every
//   record through the general walk: the fixed lines' reads and writes against the reference.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "records/field_input.h"
#include "run/arguments.h"
#include "run/failure.h"
#include "run/files.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::fuzz {
namespace {

constexpr std::size_t kHeaderLength = 38;
constexpr std::size_t kLineLength = 49;
constexpr std::size_t kSurfaceLine1Length = 69;
constexpr std::size_t kSurfaceLine2Length = 83;

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    check(end != std::string_view::npos, "every output line ends with a line feed");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// What a phase made of one input: its output, and the text of its failure (empty when it
// completed).
struct PhaseResult {
  std::string output;
  std::string failure;
  bool completed() const { return failure.empty(); }
  bool operator==(const PhaseResult&) const = default;
};

// Runs `phase` on `input` bytes.
template <class Phase>
PhaseResult run_phase(std::string_view input, int input_unit, int output_unit, Phase phase) {
  const ScratchDirectory scratch;
  const std::string in_path = scratch.path("input");
  const std::string out_path = scratch.path("output");
  write_file(in_path, input);
  write_file(out_path, "");
  UnitFile in(input_unit, in_path, true, {});
  UnitFile out(output_unit, out_path, false, {});
  PhaseResult result;
  try {
    phase(in, out);
  } catch (const RunFailure& failure) {
    const std::string& text = failure.text();
    check(text == kBadIntegerText || text == kIntegerOverflowText || text == kBadRealText,
          "phase failure text");
    check(failure.unit() == input_unit && failure.unit_state() == UnitState::kOpen &&
              failure.path() == in_path,
          "phase failure names the input unit");
    result.failure = text;
  }
  in.finish();
  out.finish();
  result.output = read_file(out_path);
  return result;
}

std::int64_t integer_at(std::string_view line, std::size_t column, std::size_t width) {
  std::int64_t value = 0;
  for (char c : line.substr(column - 1, width)) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

void check_upper_air_output(std::string_view output) {
  const std::vector<std::string_view> lines = lines_of(output);
  std::size_t at = 0;
  while (at < lines.size()) {
    check(lines[at].size() == kHeaderLength && lines[at].substr(0, 7) == "    254", "type 254");
    check(at + 3 < lines.size(), "four identification lines");
    check(lines[at + 1].substr(0, 7) == "      1" && lines[at + 2].substr(0, 7) == "      2" &&
              lines[at + 3].substr(0, 7) == "      3",
          "types 1, 2 and 3");
    const std::int64_t count = integer_at(lines[at + 2], 29, 7);
    check(count >= 5 && at + static_cast<std::size_t>(count) <= lines.size(), "block line count");
    for (std::size_t i = 1; i < static_cast<std::size_t>(count); ++i) {
      check(lines[at + i].size() == kLineLength, "49-column block line");
    }
    at += static_cast<std::size_t>(count);
  }
}

std::size_t line_count(std::string_view input) {
  std::size_t count = 0;
  for (char c : input) count += c == '\n' ? 1 : 0;
  return count + (input.empty() || input.back() == '\n' ? 0 : 1);
}

void check_surface_output(std::string_view input, std::string_view output, bool completed) {
  const std::vector<std::string_view> lines = lines_of(output);
  check(lines.size() % 2 == 0, "two lines per hour");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    check(lines[i].size() == (i % 2 == 0 ? kSurfaceLine1Length : kSurfaceLine2Length),
          "surface line length");
  }
  if (completed && input.find('\r') == std::string_view::npos) {
    check(lines.size() == 2 * line_count(input), "one hour per input line");
  }
}

}  // namespace
}  // namespace korvadelin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvadelin;
  using namespace korvadelin::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const StationPosition position{23.5f, 120.25f, 31.6f};

  const auto upper_air_phase = [&position](ReadPath path) {
    return [&position, path](UnitFile& in, UnitFile& out) {
      run_upperair_phase(in, out, position, path);
    };
  };
  const PhaseResult upper_air = run_phase(input, kUpperAirInputUnit, kUpperAirOutputUnit,
                                          upper_air_phase(ReadPath::kFastWhenClean));
  check_upper_air_output(upper_air.output);
  check(upper_air == run_phase(input, kUpperAirInputUnit, kUpperAirOutputUnit,
                               upper_air_phase(ReadPath::kGeneralWalk)),
        "upper-air phase as through the general walk");

  const auto surface_phase = [](ReadPath path) {
    return [path](UnitFile& in, UnitFile& out) { run_surface_phase(in, out, path); };
  };
  const PhaseResult surface = run_phase(input, kSurfaceInputUnit, kSurfaceOutputUnit,
                                        surface_phase(ReadPath::kFastWhenClean));
  check_surface_output(input, surface.output, surface.completed());
  check(surface == run_phase(input, kSurfaceInputUnit, kSurfaceOutputUnit,
                             surface_phase(ReadPath::kGeneralWalk)),
        "surface phase as through the general walk");
  return 0;
}
