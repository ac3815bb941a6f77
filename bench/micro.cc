// Micro-benchmarks: the field conversions, and reading and writing whole records of each layout.
// Field benchmarks report the time per field; record benchmarks the time per field and the
// input or output rate in MB/s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "inputs.h"
#include "records/field_input.h"
#include "records/field_output.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/files.h"

namespace korvadelin::bench {
namespace {

// An upper-air record has 11 number fields, a surface record 4 date fields and 46 values. read_all
// indexes the layout's columns up to these counts, so they must not exceed the columns there.
constexpr std::size_t kUpperAirItems = 11;
constexpr std::size_t kSurfaceItems = 50;
constexpr std::size_t kBenchRecords = 20000;

// Seconds per field, shown in ns by the reporter.
benchmark::Counter per_field(double fields) {
  // kIsRate divides by the elapsed time and kInvert takes the reciprocal, so 1000 fields in 2
  // microseconds show as 2 ns.
  return benchmark::Counter(fields, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Fields as the input files hold them: the usual shapes, a few of the rarer ones.
const std::array<std::string_view, 8> kRealFields{"  850.0", " 1013.2", "  -36.5", "     71",
                                                  "   -0.0", "  999.9", "    2.1", " 1510.5"};
const std::array<std::string_view, 8> kIntegerFields{" 46692", "2016", "01",    " 5",
                                                     "  1510", " 270", "  -12", "0"};

void BM_ReadFixedField(benchmark::State& state) {
  std::size_t n = 0;
  for (auto _ : state) {
    // Cycling through the eight texts varies the input from call to call. The 1 is the fraction
    // digit count, used where a field has no point, so 71 reads as 7.1.
    benchmark::DoNotOptimize(read_fixed_field(kRealFields[n++ % kRealFields.size()], 1));
  }
  state.counters["per_field"] = per_field(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReadFixedField);

void BM_ReadIntegerField(benchmark::State& state) {
  std::size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_integer_field(kIntegerFields[n++ % kIntegerFields.size()]));
  }
  state.counters["per_field"] = per_field(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ReadIntegerField);

void BM_FormatInteger(benchmark::State& state) {
  const std::array<std::int32_t, 8> values{254, 32767, -45, 0, 9999, 10080, 5, -221};
  std::string out;
  std::size_t n = 0;
  for (auto _ : state) {
    if (out.size() > 4096) out.clear();
    format_integer(out, values[n++ % values.size()], 7, -1);
  }
  benchmark::DoNotOptimize(out.data());
  state.counters["per_field"] = per_field(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FormatInteger);

void BM_FormatFixed(benchmark::State& state) {
  // Values near a rounding step at two fraction digits: 999.995f lies next to the carry to
  // 1000.00, and -0.004f rounds to zero from below.
  const std::array<float, 4> values{24.995f, 121.51f, -0.004f, 999.995f};
  std::string out;
  std::size_t n = 0;
  for (auto _ : state) {
    if (out.size() > 4096) out.clear();
    format_fixed(out, values[n++ % values.size()], 7, 2);
  }
  benchmark::DoNotOptimize(out.data());
  state.counters["per_field"] = per_field(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FormatFixed);

// A scratch file of realistic lines, removed at the end.
class InputFile {
 public:
  // Takes the lines by value and writes them before the timed loop, so generating them is not
  // measured.
  template <class Lines>
  InputFile(const char* name, Lines lines, std::size_t records) {
    path_ = (std::filesystem::temp_directory_path() /
             ("korvadelin-bench-" + std::to_string(::getpid()) + "-" + name))
                .string();
    std::string text;
    for (std::size_t n = 0; n < records; ++n) lines.append_line(text);
    bytes_ = text.size();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~InputFile() { std::filesystem::remove(path_); }
  // A copy's destructor would remove the file while the original still names it.
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& path() const { return path_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::string path_;
  std::size_t bytes_ = 0;
};

// Reads every record of `input` through `layout` into integers for I fields, reals for F fields.
void read_all(benchmark::State& state, const InputFile& input, const Layout& layout,
              std::size_t item_count, ReadPath path) {
  // Both vectors have their full length before the items are built and never grow, so their
  // elements stay in place. One index serves both, which leaves some slots in each unused.
  std::vector<std::int32_t> integers(item_count);
  std::vector<float> reals(item_count);
  std::vector<InputItem> items;
  for (std::size_t k = 0; k < item_count; ++k) {
    if (layout.columns[k].kind == StepKind::kInteger) {
      items.emplace_back(integers[k]);
    } else {
      items.emplace_back(reals[k]);
    }
  }
  std::size_t records = 0;
  for (auto _ : state) {
    // Each iteration opens the file anew and reads it to the end, so opening and finishing count
    // in the time.
    UnitFile file(kUpperAirInputUnit, input.path(), true, {});
    RecordReader reader(file, path);
    while (reader.read_record(layout, items)) ++records;
    benchmark::DoNotOptimize(reals.data());
    file.finish();
  }
  // The byte count covers one pass, hence the factor; records already adds up over the iterations.
  // An upper-air pass is 20000 lines of 56 bytes: 1120000 bytes and 220000 fields.
  state.SetBytesProcessed(static_cast<std::int64_t>(input.bytes()) * state.iterations());
  state.counters["per_field"] = per_field(static_cast<double>(records * item_count));
}

void BM_ReadUpperAirRecord(benchmark::State& state, ReadPath path) {
  const InputFile input("up", UpperAirLines(), kBenchRecords);
  read_all(state, input, system_layouts().upper_air_record, kUpperAirItems, path);
}
// Fixed seeds give both captures the same bytes, so they differ only in the ReadPath passed.
BENCHMARK_CAPTURE(BM_ReadUpperAirRecord, fast, ReadPath::kFastWhenClean);
BENCHMARK_CAPTURE(BM_ReadUpperAirRecord, general, ReadPath::kGeneralWalk);

void BM_ReadSurfaceRecord(benchmark::State& state, ReadPath path) {
  const InputFile input("sf", SurfaceLines(), kBenchRecords);
  read_all(state, input, system_layouts().surface_record, kSurfaceItems, path);
}
BENCHMARK_CAPTURE(BM_ReadSurfaceRecord, fast, ReadPath::kFastWhenClean);
BENCHMARK_CAPTURE(BM_ReadSurfaceRecord, general, ReadPath::kGeneralWalk);

// Formats one record per iteration into a buffer that is emptied as a unit's would be.
void format_all(benchmark::State& state, const Layout& layout,
                const std::vector<OutputItem>& items) {
  std::string out;
  // The size is checked before each record, so the string can pass the limit by one record; the
  // extra 1024 bytes take that excess without a reallocation if it fits.
  out.reserve(kWriteBufferSize + 1024);
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (out.size() >= kWriteBufferSize) {
      bytes += out.size();
      out.clear();
    }
    format_record(layout, items, out);
  }
  // Adds what was formatted since the last clear; without it a short run would report no bytes.
  bytes += out.size();
  benchmark::DoNotOptimize(out.data());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["per_field"] =
      per_field(static_cast<double>(state.iterations()) * static_cast<double>(items.size()));
}

void BM_WriteLevelLine(benchmark::State& state) {
  // The braced list becomes the item vector once, outside the timed loop, and its length gives the
  // field count, seven here.
  format_all(state, system_layouts().fsl_seven, {5, 10000, 75, -51, -221, 95, 45});
}
BENCHMARK(BM_WriteLevelLine);

void BM_WriteStationLine(benchmark::State& state) {
  format_all(state, system_layouts().fsl_station,
             {1, 12345, 12345, 24.995f, "N", 121.51f, "E", 10, 1200});
}
BENCHMARK(BM_WriteStationLine);

void BM_WriteSurfaceLine1(benchmark::State& state) {
  format_all(state, system_layouts().surface_line1,
             {16, 3, 5, 7, 0, 10080, 10075, 25, 4, 9999, 9999, 9999, 9999, 9999});
}
BENCHMARK(BM_WriteSurfaceLine1);

void BM_WriteSurfaceLine2(benchmark::State& state) {
  format_all(state, system_layouts().surface_line2,
             {9999, 9999, 9999, 9999, 9999, 0, 253, -12, 180, 85, 27, 35, "A"});
}
BENCHMARK(BM_WriteSurfaceLine2);

}  // namespace
}  // namespace korvadelin::bench

// Supplies main, which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
