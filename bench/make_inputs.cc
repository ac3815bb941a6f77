// Writes the benchmark's input files: `make_inputs UPPER_AIR_RECORDS SURFACE_RECORDS
// UPPER_AIR_FILE SURFACE_FILE`. The same counts always give the same bytes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "inputs.h"

namespace {

constexpr std::size_t kChunk = 1 << 20;

bool write_all(std::FILE* file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Writes `records` lines of `lines` to `path` in large pieces.
template <class Lines>
bool write_file(const char* path, std::int64_t records, Lines lines) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  std::string text;
  bool ok = true;
  for (std::int64_t n = 0; n < records && ok; ++n) {
    lines.append_line(text);
    if (text.size() >= kChunk) {
      ok = write_all(file, text);
      text.clear();
    }
  }
  ok = ok && write_all(file, text);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t upper_air = 0;
  std::int64_t surface = 0;
  using korvadelin::bench::count_argument;
  if (argc != 5 || !count_argument(argv[1], upper_air) || !count_argument(argv[2], surface)) {
    std::fprintf(stderr,
                 "usage: make_inputs UPPER_AIR_RECORDS SURFACE_RECORDS UPPER_AIR_FILE "
                 "SURFACE_FILE\n");
    return 2;
  }
  if (!write_file(argv[3], upper_air, korvadelin::bench::UpperAirLines()) ||
      !write_file(argv[4], surface, korvadelin::bench::SurfaceLines())) {
    std::perror("make_inputs");
    return 1;
  }
  return 0;
}
