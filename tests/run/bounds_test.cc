// The record bounds of the two phases, end to end: the upper-air phase reads at most 10,000,000
// records and the surface phase at most 1,000,000. The inputs reach the bounds with empty lines,
// which are all-zero records: an ignored record upper-air, an hour of two lines at the surface.
// A bad record right behind each bound shows that it is never read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "support/scratch.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

namespace korvadelin {
namespace {

using testing::RunResult;
using testing::Scratch;

const std::string kLevel1 = " 12345 2015010500    1013.5    10  18.2  12.4  40   3.0\n";
const std::string kLevel2 = " 12345 2015010500    1000.0   108  17.6  11.9  45   5.5\n";
const std::string kClosing = " 12345 2015010500     400.0  7560 -24.0 -40.0 285  25.0\n";
// Read as a record, this ends the run with "Bad value during integer read".
const std::string kBadRecord = "  12345201501050x\n";
constexpr std::int64_t kHourSize = 70 + 84;

// `count` empty lines followed by `tail`.
std::string empty_lines_then(std::int64_t count, const std::string& tail) {
  return std::string(static_cast<std::size_t>(count), '\n') + tail;
}

std::int64_t file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

std::string last_bytes(const std::string& path, std::int64_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(-count, std::ios::end);
  std::string bytes(static_cast<std::size_t>(count), '\0');
  in.read(bytes.data(), count);
  return bytes;
}

RunResult run(const Scratch& scratch, const std::string& sf, const std::string& up) {
  return scratch.run({sf, up, "osf.txt", "oup.txt", "23.5", "120.25", "31.6"});
}

TEST(RecordBounds, UpperAirPhaseReadsTenMillionRecords) {
  static_assert(kUpperAirRecordBound == 10'000'000);
  Scratch scratch;
  scratch.write("empty.txt", "");
  scratch.write("sounding.txt", kLevel1 + kLevel2 + kClosing);
  ASSERT_EQ(run(scratch, "empty.txt", "sounding.txt").status, 0);
  const std::string block = scratch.read("oup.txt");
  ASSERT_FALSE(block.empty());

  struct Case {
    const char* name;
    std::string tail;  // the records from number 9,999,998 on
    bool block_written;
  };
  const Case cases[] = {
      // Record 10,000,000 closes the sounding; record 10,000,001 is never read.
      {"closed by the last record", kLevel1 + kLevel2 + kClosing + kBadRecord, true},
      // The record that would close the sounding lies beyond the bound: nothing is written.
      {"closed beyond the bound", "\n" + kLevel1 + kLevel2 + kClosing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch.write("up.txt", empty_lines_then(kUpperAirRecordBound - 3, c.tail));
    scratch.write("oup.txt", "old\n");
    RunResult result = run(scratch, "empty.txt", "up.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(scratch.read("oup.txt"), c.block_written ? block : "old\n");
  }
}

TEST(RecordBounds, SurfacePhaseReadsOneMillionRecords) {
  static_assert(kSurfaceRecordBound == 1'000'000);
  Scratch scratch;
  std::string hour = "  1234520151231" + std::string("23");
  for (int v = 1; v <= 46; ++v) hour += "    " + std::to_string(v % 10) + ".5";
  hour += "\n";
  scratch.write("empty.txt", "");
  // The last hour behind an all-zero hour, as in the long input.
  scratch.write("short.txt", "\n" + hour);
  ASSERT_EQ(run(scratch, "short.txt", "empty.txt").status, 0);
  const std::string last_hour = scratch.read("osf.txt").substr(kHourSize);

  // Record 1,000,000 writes its two lines; record 1,000,001 is never read.
  scratch.write("sf.txt", empty_lines_then(kSurfaceRecordBound - 1, hour + kBadRecord));
  RunResult result = run(scratch, "sf.txt", "empty.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(file_size(scratch.path("osf.txt")), kSurfaceRecordBound * kHourSize);
  EXPECT_EQ(last_bytes(scratch.path("osf.txt"), kHourSize), last_hour);
}

}  // namespace
}  // namespace korvadelin
