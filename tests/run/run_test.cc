// End-to-end runs of the korvadelin binary: command line, console, opens, failures and the files
// left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/platform.h"
#include "support/scratch.h"

namespace korvadelin {
namespace {

using testing::RunResult;
using testing::Scratch;
using Args = std::vector<std::string>;

const std::string kUsage =
    " 指令不對，應下達如下指令串才行:\n"
    " ./korvadelin-static.exe file_sf file_up ofile_sf ofile_up lat lon ele"
    "                               \n";

// Widths count bytes, not characters. "sf.txt" gains 44 blanks, while a name of 50 bytes or more
// comes back uncut.
std::string padded(const std::string& name) {
  return name.size() < 50 ? name + std::string(50 - name.size(), ' ') : name;
}

// Builds the standard output expected from a run that got as far as `progress`. With 0 only the
// two name lines appear, 1 adds the end of the upper-air phase and the start of the surface phase,
// and 3 adds the final line. A value of 2 gives the same text as 1.
std::string console(const std::string& sf, const std::string& up, int progress = 3) {
  std::string out = " 地面測站檔名：" + padded(sf) + "\n 探空測站檔名：" + padded(up) + "\n";
  if (progress >= 1) out += " 完成探空資料\n 開始處理地面資料的讀寫\n";
  if (progress >= 3) out += " 完成地面資料的處理\n";
  return out;
}

// One closed sounding of two levels, and two surface hours.
const std::string kUpperAir =
    " 12345 2015010500    1013.5    10  18.2  12.4  40   3.0\n"
    " 12345 2015010500    1000.0   108  17.6  11.9  45   5.5\n"
    " 12345 2015010500     400.0  7560 -24.0 -40.0 285  25.0\n";
// The record is two blanks, the station, the date and hour, then 46 seven-column values: 17 + 322
// + 1 = 340 bytes. The literal before the hour supplies its leading zero, so hour 1 ends the date
// in 0501 and hour 10 in 0510.
std::string surface_hour(int hour) {
  std::string line = "  12345201501" + std::string(hour < 10 ? "050" : "05") + std::to_string(hour);
  for (int v = 0; v < 46; ++v) line += "   10.0";
  return line + "\n";
}

// The location line's unit part and the error line of a failure, statement location left out.
std::string diagnostics_tail(const std::string& err) {
  std::string out;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    // A last line without a line feed still counts and gains one in the result; `at` then lies
    // past the end and stops the loop.
    if (end == std::string::npos) end = err.size();
    std::string line = err.substr(at, end - at);
    if (line.rfind("At line ", 0) == 0) {
      std::size_t paren = line.find(" (");
      line = paren == std::string::npos ? "At" : "At" + line.substr(paren);
    }
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

// Each test gets a fresh fixture object and so its own directory with both valid inputs, which a
// test may overwrite. File names are relative because the binary runs inside that directory.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.write("sf.txt", surface_hour(1) + surface_hour(2));
    scratch_.write("up.txt", kUpperAir);
  }
  // The position arguments are fixed to valid values, so the files decide how the run ends.
  RunResult run(const std::string& sf, const std::string& up, const std::string& osf,
                const std::string& oup, const std::string& nobody_binary = {}) {
    return scratch_.run({sf, up, osf, oup, "23.5", "120.25", "31.6"}, nobody_binary);
  }
  Scratch scratch_;
};

TEST_F(RunTest, WrongArgumentCountPrintsUsageOnly) {
  // Seven arguments are right, so 6 and 8 probe both neighbours and 0 the bare command. f2 stands
  // where the surface output name goes, hence the check that no such file appears.
  for (std::size_t count : {0u, 6u, 8u}) {
    SCOPED_TRACE(count);
    Args args;
    for (std::size_t i = 0; i < count; ++i) args.push_back("f" + std::to_string(i));
    RunResult result = scratch_.run(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, kUsage);
    EXPECT_EQ(result.err, "");
    EXPECT_FALSE(scratch_.exists("f2"));
  }
}

TEST_F(RunTest, NormalRunEchoesNamesAndReportsProgress) {
  RunResult result = run("sf.txt", "up.txt", "osf.txt", "oup.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, console("sf.txt", "up.txt"));
  // Each echo line is a blank, the 21-byte label, the 50-byte name field and a line feed.
  EXPECT_EQ(result.out.find('\n'), 72u);
  EXPECT_FALSE(scratch_.read("oup.txt").empty());
  EXPECT_FALSE(scratch_.read("osf.txt").empty());
}

TEST_F(RunTest, StationPositionArguments) {
  struct Case {
    Args position;
    const char* station_line;  // the second line of the upper-air block
  };
  // The layout implies five decimals: 2350000 reads as 23.5, but 121 as 0.00121, which prints as
  // 0.00. Coordinates are rounded to two decimals while the height is truncated, so 31.6 gives 31
  // and -2.7 gives -2. The hemisphere letter follows the sign even when the number rounds to zero:
  // -0.004 prints as 0.00W.
  const Case cases[] = {
      {{"23.5", "120.25", "31.6"}, "      1  12345  12345  23.50N120.25E    31      0\n"},
      // Without a point the layout's implied decimals apply; blanks read as zero.
      {{"2350000", "121", "12"}, "      1  12345  12345  23.50N  0.00E     0      0\n"},
      {{"", "  ", "12."}, "      1  12345  12345   0.00N  0.00E    12      0\n"},
      // Only the first ten bytes are read: 121.56789012 reads as 121.567890.
      {{"121.56789012", "-0.004", "-2.7"}, "      1  12345  12345 121.57N  0.00W    -2      0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position[0]);
    RunResult result = scratch_.run(
        {"sf.txt", "up.txt", "osf.txt", "oup.txt", c.position[0], c.position[1], c.position[2]});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string block = scratch_.read("oup.txt");
    std::size_t second = block.find('\n') + 1;
    EXPECT_EQ(block.substr(second, block.find('\n', second) + 1 - second), c.station_line);
  }
}

TEST_F(RunTest, BadPositionFailsBeforeAnythingIsTouched) {
  // Each pass spoils one position argument and keeps the other two valid. The empty standard
  // output shows that positions are read before the names are echoed, and the bare "At" that no
  // unit is involved.
  for (std::size_t bad = 0; bad < 3; ++bad) {
    Args args = {"sf.txt", "up.txt", "osf.txt", "oup.txt", "23.5", "120.25", "31.6"};
    args[4 + bad] = bad == 1 ? "121,5" : "23.5N";
    RunResult result = scratch_.run(args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(diagnostics_tail(result.err),
              "At\nRuntime error: Bad value during floating point read\n");
    EXPECT_FALSE(scratch_.exists("osf.txt"));
  }
}

TEST_F(RunTest, OpenFailures) {
  scratch_.write("plain", "x");
  platform::make_folder(scratch_.path("dir"));
#ifdef _WIN32
  // Symbolic links need a privilege on Windows; a hard link is another name of the same file too.
  std::filesystem::create_hard_link(scratch_.path("up.txt"), scratch_.path("link"));
#else
  ::symlink("up.txt", scratch_.path("link").c_str());
#endif
  struct Case {
    Args files;
    const char* diagnostics;
  };
  const Case cases[] = {
      {{"sf.txt", "up.txt", "osf.txt", "nodir/oup.txt"},
       "At (unit = 4)\nRuntime error: File 'nodir/oup.txt' does not exist\n"},
      // A missing input is an error and is not created.
      {{"missing.txt", "up.txt", "osf.txt", "oup.txt"},
       "At (unit = 1)\nRuntime error: File 'missing.txt' does not exist\n"},
      {{"sf.txt", "", "osf.txt", "oup.txt"},
       "At (unit = 2)\nRuntime error: File '' does not exist\n"},
      {{"sf.txt", "up.txt", "dir", "oup.txt"},
       "At (unit = 3)\nRuntime error: 'dir' is a directory\n"},
      {{"dir", "up.txt", "osf.txt", "oup.txt"},
       "At (unit = 1)\nRuntime error: 'dir' is a directory\n"},
      {{"sf.txt", "up.txt", "osf.txt", "up.txt"},
       "At (unit = 4)\nRuntime error: File already opened in another unit\n"},
      {{"sf.txt", "sf.txt", "osf.txt", "oup.txt"},
       "At (unit = 2)\nRuntime error: File already opened in another unit\n"},
      {{"sf.txt", "up.txt", "osf.txt", "link"},
       "At (unit = 4)\nRuntime error: File already opened in another unit\n"},
#ifndef _WIN32
      // One device, one identity. Windows's NUL has none: two units may both name it there.
      {{"sf.txt", "up.txt", "/dev/null", "/dev/null"},
       "At (unit = 4)\nRuntime error: File already opened in another unit\n"},
#endif
      {{"sf.txt", "up.txt", "plain/osf.txt", "oup.txt"},
       "At (unit = 3)\nRuntime error: Not a directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files[0] + " " + c.files[1] + " " + c.files[2] + " " + c.files[3]);
    RunResult result = run(c.files[0], c.files[1], c.files[2], c.files[3]);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, console(c.files[0], c.files[1], 0));
    EXPECT_EQ(diagnostics_tail(result.err), c.diagnostics);
    EXPECT_FALSE(scratch_.exists("missing.txt"));
  }
  // The opens before the failing one stay done: the surface output was created.
  EXPECT_TRUE(scratch_.exists("osf.txt"));
}

TEST_F(RunTest, PermissionCasesAsAnUnprivilegedUser) {
  const testing::NobodyCopy nobody;
  if (!nobody.unusable().empty()) GTEST_SKIP() << nobody.unusable();
#ifndef _WIN32
  ::mkdir(scratch_.path("locked").c_str(), 0555);
  scratch_.write("none.txt", "");
  ::chmod(scratch_.path("none.txt").c_str(), 0);
  scratch_.write("readonly.txt", "old contents\n");
  ::chmod(scratch_.path("readonly.txt").c_str(), 0444);
  scratch_.write("writeonly.txt", surface_hour(1));
  ::chmod(scratch_.path("writeonly.txt").c_str(), 0222);
  scratch_.write("empty.txt", "");
  for (const char* name : {"sf.txt", "up.txt", "empty.txt"})
    ::chmod(scratch_.path(name).c_str(), 0644);
  ::chmod(scratch_.dir().c_str(), 0777);

  struct Case {
    Args files;
    int status;
    int progress;
    const char* diagnostics;
  };
  const Case cases[] = {
      {{"sf.txt", "up.txt", "osf.txt", "locked/oup.txt"},
       2,
       0,
       "At (unit = 4)\nRuntime error: Permission denied trying to open file 'locked/oup.txt'\n"},
      {{"none.txt", "up.txt", "osf.txt", "oup.txt"},
       2,
       0,
       "At (unit = 1)\nRuntime error: Permission denied trying to open file 'none.txt'\n"},
      // A read-only output is no failure while it receives no record.
      {{"sf.txt", "empty.txt", "osf.txt", "readonly.txt"}, 0, 3, ""},
      {{"sf.txt", "up.txt", "osf.txt", "readonly.txt"}, 2, 0, nullptr},
      {{"writeonly.txt", "up.txt", "osf.txt", "oup.txt"}, 2, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files[0] + " " + c.files[1] + " " + c.files[2] + " " + c.files[3]);
    RunResult result = run(c.files[0], c.files[1], c.files[2], c.files[3], nobody.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, console(c.files[0], c.files[1], c.progress));
    if (c.diagnostics != nullptr) {
      EXPECT_EQ(diagnostics_tail(result.err), c.diagnostics);
    }
  }
  EXPECT_EQ(scratch_.read("readonly.txt"), "old contents\n");

  RunResult result = run("sf.txt", "up.txt", "osf.txt", "readonly.txt", nobody.path());
  EXPECT_EQ(diagnostics_tail(result.err),
            "At (unit = 4, file = 'readonly.txt')\n"
            "Runtime error: Cannot write to file opened for READ\n");
  result = run("writeonly.txt", "up.txt", "osf2.txt", "oup2.txt", nobody.path());
  EXPECT_EQ(diagnostics_tail(result.err),
            "At (unit = 1, file = 'writeonly.txt')\n"
            "Runtime error: Cannot read from file opened for WRITE\n");
  // The upper-air phase finished before the surface phase failed: its output is complete.
  EXPECT_EQ(scratch_.read("oup2.txt").size(), 38u + 1 + 3 * 50 + 2 * 50);
#endif
}

TEST_F(RunTest, OldOutputIsCutBehindTheFirstRecordOnly) {
  // The old text is far longer than the new output, so leftover bytes would show in the size. Each
  // of the two hours gives a 70-byte and an 84-byte line, 308 bytes in all.
  const std::string old(100000, 'o');
  scratch_.write("osf.txt", old);
  scratch_.write("oup.txt", old);
  scratch_.write("open.txt", " 12345 2015010500    1013.5    10  18.2  12.4  40   3.0\n");
  RunResult result = run("sf.txt", "open.txt", "osf.txt", "oup.txt");
  EXPECT_EQ(result.status, 0);
  // No sounding closed: the old upper-air output is left byte for byte.
  EXPECT_EQ(scratch_.read("oup.txt"), old);
  // The surface output holds exactly this run's four lines.
  EXPECT_EQ(scratch_.read("osf.txt").size(), 2u * (70 + 84));
}

TEST_F(RunTest, LongNamesAreUsedWhole) {
  // At 64 bytes the name exceeds the 50-byte echo field. Cutting it to that width would create a
  // file named by fifty n's, which must not exist.
  const std::string name = std::string(60, 'n') + ".txt";
  RunResult result = run("sf.txt", "up.txt", name, "oup.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(scratch_.exists(name));
  EXPECT_FALSE(scratch_.exists(name.substr(0, 50)));
  // Names with trailing blanks open the path without them; a leading blank belongs to the path.
  result = run("sf.txt  ", "up.txt", " lead.txt", "oup.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, console("sf.txt  ", "up.txt"));
  EXPECT_TRUE(scratch_.exists(" lead.txt"));
}

TEST_F(RunTest, NullDeviceAndFullDevice) {
#ifdef _WIN32
  // Windows's null device is NUL, a device without a file identity; it has no full device.
  const std::string null_device = "NUL";
  RunResult result;
#else
  const std::string null_device = "/dev/null";
  RunResult result = run("/dev/null", "/dev/null", "osf.txt", "oup.txt");
  EXPECT_EQ(diagnostics_tail(result.err),
            "At (unit = 2)\nRuntime error: File already opened in another unit\n");
#endif

  // As an input it is an empty phase; as an output it takes every record without a cut.
  result = run("sf.txt", null_device, "osf.txt", "oup.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(scratch_.read("oup.txt"), "");
  result = run("sf.txt", "up.txt", null_device, "oup.txt");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no device that is always full (/dev/full)";
#endif

  // A failed write is a failure; the other output keeps every record written before.
  result = run("sf.txt", "up.txt", "/dev/full", "oup.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, console("sf.txt", "up.txt", 1));
  EXPECT_EQ(diagnostics_tail(result.err),
            "At (unit = 3, file = '/dev/full')\nRuntime error: No space left on device\n");
  EXPECT_EQ(scratch_.read("oup.txt").size(), 38u + 1 + 3 * 50 + 2 * 50);
}

TEST_F(RunTest, FailureInTheSurfacePhaseKeepsEverythingWritten) {
  // The hour field 0x of the middle record is no integer. Hour 1 is already written as 70 + 84 =
  // 154 bytes, and hour 3 is not reached although it is valid.
  scratch_.write("sf.txt", surface_hour(1) + "  12345201501050x\n" + surface_hour(3));
  RunResult result = run("sf.txt", "up.txt", "osf.txt", "oup.txt");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, console("sf.txt", "up.txt", 1));
  EXPECT_EQ(diagnostics_tail(result.err),
            "At (unit = 1, file = 'sf.txt')\nRuntime error: Bad value during integer read\n");
  EXPECT_EQ(scratch_.read("osf.txt").size(), 70u + 84);
  EXPECT_EQ(scratch_.read("oup.txt").size(), 38u + 1 + 3 * 50 + 2 * 50);
}

}  // namespace
}  // namespace korvadelin
