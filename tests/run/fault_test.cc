// Fault tests of the korvadelin binary, end to end: pipes as inputs, a full device, special and
// impossible paths for every unit, permissions, shared standard streams, a console that cannot be
// written and a write that fails at the process end. Each checks the exit status, both streams and
// the files left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run/console.h"
#include "run/failure.h"
#include "run/run.h"
#include "support/allocation_limit.h"
#include "support/scratch.h"

namespace korvadelin {
namespace {

using testing::RunResult;
using testing::Scratch;

std::string padded(const std::string& name) {
  return name.size() < 50 ? name + std::string(50 - name.size(), ' ') : name;
}

// The console of a run: the two echo lines, then progress lines 1 and 2 (progress >= 1) and 3.
std::string console(const std::string& sf, const std::string& up, int progress) {
  std::string out = " 地面測站檔名：" + padded(sf) + "\n 探空測站檔名：" + padded(up) + "\n";
  if (progress >= 1) out += " 完成探空資料\n 開始處理地面資料的讀寫\n";
  if (progress >= 3) out += " 完成地面資料的處理\n";
  return out;
}

// The diagnostics with the statement location ("line N of file X") left out.
std::string without_location(const std::string& err) {
  std::string out = err;
  if (out.rfind("At line ", 0) != 0) return out;
  const std::size_t end = out.find('\n');
  const std::size_t paren = out.find(" (");
  out.replace(0, paren < end ? paren : end, "At");
  return out;
}

// A sounding of two levels closed by a third record, and one surface hour.
const std::string kSounding =
    " 12345 2015010500    1013.5    10  18.2  12.4  40   3.0\n"
    " 12345 2015010500    1000.0   108  17.6  11.9  45   5.5\n"
    " 12345 2015010500     400.0  7560 -24.0 -40.0 285  25.0\n";
constexpr std::size_t kBlockSize = 38 + 1 + 3 * 50 + 2 * 50;
constexpr std::size_t kHourSize = 70 + 84;

std::string surface_hour(int hour) {
  std::string line = "  1234520150105" + std::string(hour < 10 ? "0" : "") + std::to_string(hour);
  for (int v = 0; v < 46; ++v) line += "   10.0";
  return line + "\n";
}

std::string surface_hours(int count) {
  std::string text;
  for (int h = 0; h < count; ++h) text += surface_hour(h % 24);
  return text;
}

std::string repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

// Runs `script` with bash in the scratch directory, the binary's path in $KORVADELIN. Standard
// output and standard error go to files unless the script redirects them. A run still going
// after a minute is killed with its whole process group (status 137), so that a run hanging on
// a pipe fails the test rather than stalling it.
RunResult run_script(const Scratch& scratch, const std::string& script) {
  const std::string out_path = scratch.path(".script-out"), err_path = scratch.path(".script-err");
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (chdir(scratch.dir().c_str()) != 0) _exit(126);
    setenv("KORVADELIN", KORVADELIN_BINARY, 1);
    execlp("timeout", "timeout", "-s", "KILL", "60", "bash", "-c", script.c_str(), nullptr);
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  RunResult result;
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  result.out = testing::read_file(out_path);
  result.err = testing::read_file(err_path);
  ::unlink(out_path.c_str());
  ::unlink(err_path.c_str());
  return result;
}

const std::string kPosition = " 23.5 120.25 31.6";

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_.write("sf.txt", surface_hours(2));
    scratch_.write("up.txt", kSounding);
  }
  RunResult run(const std::string& sf, const std::string& up, const std::string& osf,
                const std::string& oup, const std::string& nobody_binary = {}) {
    return scratch_.run({sf, up, osf, oup, "23.5", "120.25", "31.6"}, nobody_binary);
  }
  // The outputs of a run on regular copies of the inputs, for comparison.
  void reference(const std::string& sf_text, const std::string& up_text) {
    scratch_.write("ref-sf.txt", sf_text);
    scratch_.write("ref-up.txt", up_text);
    ASSERT_EQ(run("ref-sf.txt", "ref-up.txt", "ref-osf.txt", "ref-oup.txt").status, 0);
  }
  Scratch scratch_;
};

TEST_F(FaultTest, FifoInputsAreReadToTheirEnd) {
  // More than a pipe holds, so the writers block until the phases read.
  const std::string up_text = repeated(kSounding, 2000);
  const std::string sf_text = surface_hours(300);
  reference(sf_text, up_text);
  scratch_.write("up-source.txt", up_text);
  scratch_.write("sf-source.txt", sf_text);
  ASSERT_EQ(::mkfifo(scratch_.path("up.fifo").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo(scratch_.path("sf.fifo").c_str(), 0666), 0);
  // Each writer writes its file and closes the pipe; the run must see the end of both inputs.
  RunResult result = run_script(scratch_,
                                "cat up-source.txt > up.fifo & cat sf-source.txt > sf.fifo & "
                                "\"$KORVADELIN\" sf.fifo up.fifo osf.txt oup.txt" +
                                    kPosition + "; status=$?; wait; exit $status");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, console("sf.fifo", "up.fifo", 3));
  EXPECT_EQ(scratch_.read("oup.txt"), scratch_.read("ref-oup.txt"));
  EXPECT_EQ(scratch_.read("osf.txt"), scratch_.read("ref-osf.txt"));
  EXPECT_EQ(scratch_.read("oup.txt").size(), 2000 * kBlockSize);
}

TEST_F(FaultTest, ProcessSubstitutionInputs) {
  const std::string up_text = repeated(kSounding, 500);
  reference(surface_hours(30), up_text);
  scratch_.write("up-source.txt", up_text);
  RunResult result =
      run_script(scratch_,
                 "gzip -c up-source.txt > up.txt.gz && "
                 "\"$KORVADELIN\" <(cat ref-sf.txt) <(zcat up.txt.gz) osf.txt oup.txt" +
                     kPosition);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // The names are those of the pipes' descriptors, such as /dev/fd/63.
  EXPECT_EQ(result.out.rfind(" 地面測站檔名：/dev/fd/", 0), 0u) << result.out;
  EXPECT_NE(result.out.find("\n 完成地面資料的處理\n"), std::string::npos) << result.out;
  EXPECT_EQ(scratch_.read("oup.txt"), scratch_.read("ref-oup.txt"));
  EXPECT_EQ(scratch_.read("osf.txt"), scratch_.read("ref-osf.txt"));
}

TEST_F(FaultTest, StandardOutputAndErrorSharingOneFile) {
  // The console lines reach the file at the process end, so the diagnostics stand before them.
  scratch_.write("bad-sf.txt", surface_hour(1) + "  12345201501050x\n");
  RunResult result = run_script(
      scratch_, "\"$KORVADELIN\" bad-sf.txt up.txt osf.txt oup.txt" + kPosition + " > both 2>&1");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(without_location(scratch_.read("both")),
            "At (unit = 1, file = 'bad-sf.txt')\nRuntime error: Bad value during integer read\n" +
                console("bad-sf.txt", "up.txt", 1));
  EXPECT_EQ(scratch_.read("osf.txt").size(), kHourSize);
  EXPECT_EQ(scratch_.read("oup.txt").size(), kBlockSize);

  result = run_script(scratch_,
                      "\"$KORVADELIN\" sf.txt up.txt osf.txt oup.txt" + kPosition + " > both 2>&1");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(scratch_.read("both"), console("sf.txt", "up.txt", 3));
}

TEST_F(FaultTest, FullDeviceAsUpperAirOutput) {
  scratch_.write("osf.txt", "old surface output\n");
  RunResult result = run("sf.txt", "up.txt", "osf.txt", "/dev/full");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, console("sf.txt", "up.txt", 0));
  EXPECT_EQ(without_location(result.err),
            "At (unit = 4, file = '/dev/full')\nRuntime error: No space left on device\n");
  // The surface phase never ran: its output keeps its old contents.
  EXPECT_EQ(scratch_.read("osf.txt"), "old surface output\n");
  EXPECT_EQ(scratch_.read("up.txt"), kSounding);
}

TEST_F(FaultTest, ConsoleThatCannotBeWritten) {
  reference(surface_hours(2), kSounding);
  const std::string run_line = "\"$KORVADELIN\" sf.txt up.txt osf.txt oup.txt" + kPosition;
  struct Case {
    std::string script, diagnostics;
    int status;
    bool outputs;  // whether the conversion ran to its end
  };
  const Case cases[] = {
      // Closed, or a device that takes nothing: the first line fails, before any file is opened.
      {run_line + " >&-", "At\nRuntime error: Bad file descriptor\n", 2, false},
      {run_line + " >/dev/full", "At\nRuntime error: No space left on device\n", 2, false},
      {"\"$KORVADELIN\" >&-", "At\nRuntime error: Bad file descriptor\n", 2, false},
      // A reader that has gone away before the first line ends nothing.
      {"(sleep 0.3; " + run_line + "; echo $? >status) | true; exit $(<status)", "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::remove(scratch_.path("osf.txt").c_str());
    std::remove(scratch_.path("oup.txt").c_str());
    const RunResult result = run_script(scratch_, c.script);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(without_location(result.err), c.diagnostics);
    if (c.outputs) {
      EXPECT_EQ(scratch_.read("osf.txt"), scratch_.read("ref-osf.txt"));
      EXPECT_EQ(scratch_.read("oup.txt"), scratch_.read("ref-oup.txt"));
    } else {
      EXPECT_FALSE(scratch_.exists("osf.txt"));
      EXPECT_FALSE(scratch_.exists("oup.txt"));
    }
  }
}

TEST_F(FaultTest, EndlessZeroInputFailsAtItsFirstField) {
  struct Case {
    std::string sf, up, diagnostics;
    int progress;
  };
  const Case cases[] = {
      {"sf.txt", "/dev/zero", "At (unit = 2, file = '/dev/zero')\n", 0},
      {"/dev/zero", "up.txt", "At (unit = 1, file = '/dev/zero')\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.up);
    RunResult result = run(c.sf, c.up, "osf.txt", "oup.txt");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, console(c.sf, c.up, c.progress));
    EXPECT_EQ(without_location(result.err),
              c.diagnostics + "Runtime error: Bad value during integer read\n");
    EXPECT_EQ(scratch_.read("osf.txt"), "");
  }
}

TEST_F(FaultTest, DirectoryNullDeviceAndPathThroughAFileForEveryUnit) {
  scratch_.write("plain", "x");
  ::mkdir(scratch_.path("dir").c_str(), 0777);
  const std::string usual[] = {"sf.txt", "up.txt", "osf.txt", "oup.txt"};
  struct Kind {
    std::string path;
    std::string error;  // "" for no failure
  };
  const Kind kinds[] = {
      {"dir", "'dir' is a directory"},
      {"plain/name.txt", "Not a directory"},
      {"/dev/null", ""},
  };
  for (const Kind& kind : kinds) {
    for (int unit = 1; unit <= 4; ++unit) {
      SCOPED_TRACE(kind.path + " as unit " + std::to_string(unit));
      for (const char* name : {"osf.txt", "oup.txt"}) ::unlink(scratch_.path(name).c_str());
      std::string names[4] = {usual[0], usual[1], usual[2], usual[3]};
      names[unit - 1] = kind.path;
      RunResult result = run(names[0], names[1], names[2], names[3]);
      if (!kind.error.empty()) {
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, console(names[0], names[1], 0));
        EXPECT_EQ(without_location(result.err),
                  "At (unit = " + std::to_string(unit) + ")\nRuntime error: " + kind.error + "\n");
        // The opens before the failing one stay done; the later outputs are never created.
        EXPECT_EQ(scratch_.exists("osf.txt"), unit == 4);
        EXPECT_FALSE(scratch_.exists("oup.txt"));
        continue;
      }
      // The null device is an empty input, or an output that takes every record.
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, console(names[0], names[1], 3));
      if (unit != 3) {
        EXPECT_EQ(scratch_.read("osf.txt").size(), unit == 1 ? 0 : 2 * kHourSize);
      }
      if (unit != 4) {
        EXPECT_EQ(scratch_.read("oup.txt").size(), unit == 2 ? 0 : kBlockSize);
      }
    }
  }
}

TEST_F(FaultTest, PermissionCasesOfTheOtherUnits) {
  const testing::NobodyCopy nobody;
  if (!nobody.unusable().empty()) GTEST_SKIP() << nobody.unusable();
  scratch_.write("writeonly.txt", kSounding);
  ::chmod(scratch_.path("writeonly.txt").c_str(), 0222);
  scratch_.write("readonly.txt", "old contents\n");
  ::chmod(scratch_.path("readonly.txt").c_str(), 0444);
  scratch_.write("empty.txt", "");
  struct Case {
    std::string sf, up, osf;
    int status, progress;
    std::string diagnostics;
    std::size_t upper_air_size;
  };
  const Case cases[] = {
      // A write-only upper-air input fails when its phase reads; nothing is written.
      {"sf.txt", "writeonly.txt", "osf.txt", 2, 0,
       "At (unit = 2, file = 'writeonly.txt')\n"
       "Runtime error: Cannot read from file opened for WRITE\n",
       0},
      // A read-only surface output fails at its first record, after the upper-air phase.
      {"sf.txt", "up.txt", "readonly.txt", 2, 1,
       "At (unit = 3, file = 'readonly.txt')\n"
       "Runtime error: Cannot write to file opened for READ\n",
       kBlockSize},
      {"empty.txt", "up.txt", "readonly.txt", 0, 3, "", kBlockSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sf + " " + c.up + " " + c.osf);
    ::unlink(scratch_.path("oup.txt").c_str());
    RunResult result = run(c.sf, c.up, c.osf, "oup.txt", nobody.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, console(c.sf, c.up, c.progress));
    EXPECT_EQ(without_location(result.err), c.diagnostics);
    EXPECT_EQ(scratch_.read("oup.txt").size(), c.upper_air_size);
    EXPECT_EQ(scratch_.read("readonly.txt"), "old contents\n");
  }
}

TEST_F(FaultTest, WriteThatFailsAtTheProcessEnd) {
  // The surface output collects in its buffer until the process end, where the file size limit
  // (two blocks of 1024 bytes) stops the write. SIGXFSZ is ignored, so the write reports EFBIG.
  const std::string sf_text = surface_hours(40);
  reference(sf_text, kSounding);
  scratch_.write("sf.txt", sf_text);
  RunResult result = run_script(scratch_,
                                "ulimit -f 2; trap '' XFSZ; exec \"$KORVADELIN\" sf.txt up.txt "
                                "osf.txt oup.txt" +
                                    kPosition);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, console("sf.txt", "up.txt", 3));
  EXPECT_EQ(without_location(result.err),
            "At (unit = 3, file = 'osf.txt')\nRuntime error: File too large\n");
  // The bytes up to the limit are those of the complete output; the upper-air output is whole.
  const std::string written = scratch_.read("osf.txt");
  EXPECT_EQ(written.size(), 2048u);
  EXPECT_EQ(written, scratch_.read("ref-osf.txt").substr(0, 2048));
  EXPECT_EQ(scratch_.read("oup.txt"), scratch_.read("ref-oup.txt"));
}

}  // namespace
}  // namespace korvadelin

namespace korvadelin {
namespace {

// The report of memory exhaustion is fixed text, written without allocating; it must still read
// as the system's own message for ENOMEM.
TEST(MemoryExhaustion, ReportIsTheSystemTextForEnomem) {
  EXPECT_EQ(kMemoryExhaustionText, "Operating system error: " + system_error_text(ENOMEM) +
                                       "\nMemory allocation failed\n");
}

}  // namespace
}  // namespace korvadelin

namespace korvadelin {
namespace {

// Every allocation of a run made to fail in turn, the reporting of a failure included: the run
// ends as it does with memory to spare, or with the fixed report and status 1. The files are
// completed all the same, so a good run's first failing allocation still leaves closed files.
TEST(MemoryExhaustion, AnyAllocationOfARunMayFail) {
  const std::vector<std::vector<std::string>> cases = {
      {"sf.txt", "up.txt", "osf.txt", "oup.txt", "23.5", "120.25", "31.6"},
      {"none.txt", "up.txt", "osf.txt", "oup.txt", "23.5", "120.25", "31.6"},
      {"sf.txt", "up.txt", "osf.txt", "oup.txt", "x", "120.25", "31.6"},
  };
  testing::Scratch scratch;
  scratch.write("sf.txt",
                testing::read_file(std::string(KORVADELIN_SOURCE_DIR) + "/examples/surface.txt"));
  scratch.write("up.txt",
                testing::read_file(std::string(KORVADELIN_SOURCE_DIR) + "/examples/upperair.txt"));
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[4]);
    testing::expect_exhaustion_reported(kConverterProgram, args, scratch.dir());
  }
}

}  // namespace
}  // namespace korvadelin
