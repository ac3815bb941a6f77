// korvadelin-aermet against a hostile folder or program: links and files that are not regular
// files where the run reads or writes, a second run into a busy folder, a check of a folder it may
// not write, an AERMET that hangs, and a run stopped by SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::run_program;
using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

std::string fake_aermet(const Scratch& scratch, const std::string& body) {
  scratch.write("aermet.sh", "#!/bin/sh\n" + body + "\n");
  EXPECT_EQ(::chmod(scratch.path("aermet.sh").c_str(), 0755), 0);
  return scratch.path("aermet.sh");
}

// A fake that names release 24142 to the probe (which runs on probe.fsl) and then does `stage`.
std::string answering_aermet(const Scratch& scratch, const std::string& stage) {
  return fake_aermet(
      scratch, "if [ -f probe.fsl ]; then echo 'AERMET VERSION  24142'; exit 0; fi\n" + stage);
}

// Each hostile thing in a folder that --check reads or writes is refused, naming the file and
// why, and nothing outside the folder is touched.
TEST(AermetFaults, ACheckNeverFollowsOrWaitsOnWhatIsNotItsFile) {
  const struct {
    const char* what;
    const char* sfc_link;  // where run/aermet.sfc points, or "" for a plain .SFC
    const char* make;      // what else is made in run/: "fifo", "folder", "csv link", "busy"
    int status;
    const char* said;
  } cases[] = {
      {"a device", "/dev/zero", "", 2,
       "cannot read 'run/aermet.sfc': it is a device, not a regular file"},
      {"a dangling link", "nowhere.sfc", "", 2,
       "cannot read 'run/aermet.sfc': No such file or directory"},
      {"a FIFO", "", "fifo", 2, "cannot read 'run/aermet.sfc': it is a FIFO, not a regular file"},
      {"a folder", "", "folder", 2, "cannot read 'run/aermet.sfc': it is a folder, not a file"},
      {"completeness.csv a link", "", "csv link", 2,
       "completeness.csv could not be written: cannot write 'run/completeness.csv': it is a "
       "symbolic link, which is never written through"},
      {"a run in the folder", "", "busy", 2,
       "another korvadelin-aermet run is using 'run'; run again when it has ended"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    ASSERT_EQ(::mkdir(scratch.path("run").c_str(), 0777), 0);
    scratch.write("important.txt", "keep me\n");
    scratch.write("run/aermet.pfl", "");
    const std::string make = c.make;
    const std::string sfc = scratch.path("run/aermet.sfc");
    if (*c.sfc_link != '\0') {
      ASSERT_EQ(::symlink(c.sfc_link, sfc.c_str()), 0);
    } else if (make == "fifo") {
      ASSERT_EQ(::mkfifo(sfc.c_str(), 0666), 0);
    } else if (make == "folder") {
      ASSERT_EQ(::mkdir(sfc.c_str(), 0777), 0);
    } else {
      scratch.write("run/aermet.sfc", "");
    }
    if (make == "csv link") {
      ASSERT_EQ(::symlink(scratch.path("important.txt").c_str(),
                          scratch.path("run/completeness.csv").c_str()),
                0);
    }
    int held = -1;
    if (make == "busy") {
      held = ::open(scratch.path("run/.korvadelin-aermet.lock").c_str(), O_RDWR | O_CREAT, 0666);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
    }
    const RunResult r = run_aermet_program({"--check", "run"}, scratch.dir(), 20);
    if (held >= 0) ::close(held);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.out << r.err;
    EXPECT_EQ(scratch.read("important.txt"), "keep me\n");
  }
  Scratch scratch;
  const RunResult empty = run_aermet_program({"--check", ""}, scratch.dir());
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("the folder's name is empty"), std::string::npos) << empty.err;
}

// The entries of `dir`, sorted.
std::vector<std::string> entries_of(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// A check by a user who may not write in the folder goes on without its lock: the verdict stands,
// the files it could not write are named after it, status 2, and the folder is left as it was. A
// folder or file it may not read is named before anything is judged.
TEST(AermetFaults, ACheckOfAFolderItMayNotWrite) {
  const korvadelin::testing::NobodyCopy nobody(KORVADELIN_AERMET_BINARY);
  if (!nobody.unusable().empty()) GTEST_SKIP() << nobody.unusable();
  const std::string verdict = "AERMOD cannot read aermet.sfc and aermet.pfl whole";
  const std::string unwritten =
      "korvadelin-aermet: completeness.csv could not be written: cannot write "
      "'run/completeness.csv': Permission denied\n  無法寫入 run/completeness.csv：Permission "
      "denied\n"
      "korvadelin-aermet: cannot write 'run/report.html': Permission denied\n"
      "  無法寫入 run/report.html：Permission denied\n";
  const struct {
    const char* what;
    mode_t folder, sfc;
    std::string said, err;
  } cases[] = {
      {"a read-only folder", 0555, 0644, verdict, unwritten},
      {"a folder it may pass but not list", 0311, 0644, verdict, unwritten},
      {"a folder it may not enter", 0000, 0644, "",
       "korvadelin-aermet: cannot read 'run': Permission denied\n  無法讀取資料夾 run：Permission "
       "denied\n"},
      {"an .SFC it may not read", 0555, 0600, "",
       "korvadelin-aermet: cannot read 'run/aermet.sfc': Permission denied\n"
       "  無法讀取 run/aermet.sfc：Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    ASSERT_EQ(::mkdir(scratch.path("run").c_str(), 0777), 0);
    scratch.write("run/aermet.sfc", "");
    scratch.write("run/aermet.pfl", "");
    ASSERT_EQ(::chmod(scratch.path("run/aermet.sfc").c_str(), c.sfc), 0);
    ASSERT_EQ(::chmod(scratch.path("run").c_str(), c.folder), 0);
    const RunResult r = scratch.run({"--check", "run"}, nobody.path());
    ASSERT_EQ(::chmod(scratch.path("run").c_str(), 0755), 0);
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    if (c.said.empty()) {
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(entries_of(scratch.path("run")),
              (std::vector<std::string>{"aermet.pfl", "aermet.sfc"}));
  }
}

// An AERMET that hangs is stopped at the bound, in the probe and in a stage, and the run says so;
// a hung stage leaves no partial output.
TEST(AermetFaults, AHungAermetIsStoppedAtItsBound) {
  const struct {
    const char* what;
    bool in_probe;
    int status;
    const char* said;
  } cases[] = {
      {"probe", true, 2, "did not end within 1 s when asked its release"},
      {"stage", false, 1,
       "AERMET's files did not change for 1 s, and it was stopped (--stage-timeout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const std::string aermet = c.in_probe ? fake_aermet(scratch, "sleep 60")
                                          : answering_aermet(scratch, ": > aermet.sfc; sleep 60");
    const RunResult r = run_aermet_program(
        example_args("out", {"--run", aermet, "--stage-timeout", "1"}), scratch.dir(), 30);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("Written:"), std::string::npos) << r.out;
  }
}

// SIGTERM ends AERMET with the run, removes every file the run made, and the run ends by the
// signal; the next run into the folder is not blocked by a lock or leftovers.
TEST(AermetFaults, SigtermEndsAermetAndRemovesTheRunsFiles) {
  Scratch scratch;
  const std::string aermet =
      answering_aermet(scratch, "echo $$ > '" + scratch.path("aermet.pid") +
                                    "'; echo partial > aermet.sfc; sleep 60");
  std::string command = "'" + std::string(KORVADELIN_AERMET_BINARY) + "'";
  for (const std::string& arg : example_args("out", {"--run", aermet})) command += " '" + arg + "'";
  const RunResult r = run_program(
      "/bin/sh",
      {"-c", command + " & pid=$!; while [ ! -s aermet.pid ]; do sleep 0.1; done; kill -TERM $pid;"
                       " wait $pid; echo status=$?"},
      scratch.dir(), 30);
  EXPECT_NE(r.out.find("status=143"), std::string::npos) << r.out << r.err;
  const pid_t stage = std::stoi(scratch.read("aermet.pid"));
  EXPECT_NE(::kill(stage, 0), 0) << "AERMET still runs";
  for (const char* name : {"out/aermet.sfc", "out/surface.ext", "out/upperair.fsl",
                           "out/aermet.inp", "out/.korvadelin-aermet.lock"}) {
    EXPECT_FALSE(scratch.exists(name)) << name;
  }
  const RunResult again = run_aermet_program(example_args("out", {}), scratch.dir());
  EXPECT_EQ(again.status, 0) << again.out << again.err;
}

}  // namespace
}  // namespace korvadelin::aermet::testing
