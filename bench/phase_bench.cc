// The whole conversion fed from and written to memory: both phases run on inputs generated in
// memory, through units over memory, so that no system call is made per record and what is timed
// is the conversion alone. `phase_bench UPPER_AIR_RECORDS SURFACE_RECORDS [ROUNDS]` prints one
// line per phase: the records, the input and output bytes, and the least time of ROUNDS runs (5
// by default) as nanoseconds per record and input bytes per second.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "inputs.h"
#include "run/arguments.h"
#include "run/failure.h"
#include "run/files.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::bench {
namespace {

// The station position bench/run.sh passes to the program.
constexpr StationPosition kPosition{23.5f, 120.25f, 31.6f};

template <class Lines>
std::string generate(std::int64_t records, Lines lines) {
  std::string text;
  for (std::int64_t n = 0; n < records; ++n) lines.append_line(text);
  return text;
}

struct PhaseRun {
  double seconds = 0.0;
  std::uint64_t output_bytes = 0;
};

// Runs one phase over `input` between two units over memory; the output is counted, not kept.
template <class Phase>
PhaseRun run_in_memory(int input_unit, int output_unit, const std::string& input, Phase phase) {
  PhaseRun run;
  UnitFile in(input_unit, MemoryFile{input, {}});
  UnitFile out(output_unit, MemoryFile{{}, [&run](std::string_view bytes) {
                                         run.output_bytes += bytes.size();
                                       }});
  const auto start = std::chrono::steady_clock::now();
  phase(in, out);
  out.finish();
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

template <class Phase>
void report(const char* name, std::int64_t records, int rounds, int input_unit, int output_unit,
            const std::string& input, Phase phase) {
  PhaseRun best;
  for (int round = 0; round < rounds; ++round) {
    const PhaseRun run = run_in_memory(input_unit, output_unit, input, phase);
    if (round == 0 || run.seconds < best.seconds) best = run;
  }
  const double per_record = records > 0 ? best.seconds * 1e9 / static_cast<double>(records) : 0.0;
  const double rate = best.seconds > 0 ? static_cast<double>(input.size()) / best.seconds : 0.0;
  std::printf("%s phase: %lld records, %.1f MB in, %.1f MB out, %.1f ns per record, %.0f MB/s\n",
              name, static_cast<long long>(records), static_cast<double>(input.size()) / 1e6,
              static_cast<double>(best.output_bytes) / 1e6, per_record, rate / 1e6);
}

}  // namespace
}  // namespace korvadelin::bench

int main(int argc, char** argv) {
  using namespace korvadelin;
  using namespace korvadelin::bench;
  std::int64_t upper_air = 0;
  std::int64_t surface = 0;
  std::int64_t rounds = 5;
  if (argc < 3 || argc > 4 || !count_argument(argv[1], upper_air) ||
      !count_argument(argv[2], surface) || (argc == 4 && !count_argument(argv[3], rounds)) ||
      rounds < 1) {
    std::fprintf(stderr, "usage: phase_bench UPPER_AIR_RECORDS SURFACE_RECORDS [ROUNDS]\n");
    return 2;
  }
  const std::string up = generate(upper_air, UpperAirLines());
  const std::string sf = generate(surface, SurfaceLines());
  try {
    report("upper-air", upper_air, static_cast<int>(rounds), kUpperAirInputUnit,
           kUpperAirOutputUnit, up,
           [](UnitFile& in, UnitFile& out) { run_upperair_phase(in, out, kPosition); });
    report("surface", surface, static_cast<int>(rounds), kSurfaceInputUnit, kSurfaceOutputUnit, sf,
           [](UnitFile& in, UnitFile& out) { run_surface_phase(in, out); });
  } catch (const RunFailure& failure) {
    std::fprintf(stderr, "%s\n%s\n", failure.location_line().c_str(), failure.error_line().c_str());
    return 1;
  }
  return 0;
}
