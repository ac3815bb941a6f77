// The report in a real browser: headless Chromium loads the report of the bundled example from a
// file; the page must render without console messages and hold the wind rose and the charts. A
// screenshot is left in the build tree as qa-report.png. Without Chromium the test is skipped,
// except in CI (CI set), where it must run; the Windows build skips it always.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run_qa.h"
#include "support/program.h"
#include "support/scratch.h"

namespace korvadelin::qa {
namespace {

using korvadelin::testing::read_file;
using korvadelin::testing::RunResult;
using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";
const std::string kBuildDir = KORVADELIN_BUILD_DIR;

class Browser : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef _WIN32
    // The Windows test programs run under Wine, which cannot start the Linux browser; the page
    // they write is the same, and the Linux build's tests render it.
    GTEST_SKIP() << "the browser check runs with the Linux build";
#endif
    chromium_ = korvadelin::testing::find_program({"chromium", "chromium-browser"});
    if (!chromium_.empty()) return;
    const char* ci = std::getenv("CI");
    if (ci != nullptr && *ci != '\0') {
      FAIL() << "CI is set but Chromium is not installed (Debian package chromium)";
    }
    GTEST_SKIP() << "Chromium is not installed; the browser check runs in CI";
  }

  // Chromium with the flags of a quiet, offline, throw-away session, then `extra`.
  RunResult chromium(const std::vector<std::string>& extra) const {
    std::vector<std::string> args = {"--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--user-data-dir=" + scratch_.path("profile"),
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--disable-quic"};
    args.insert(args.end(), extra.begin(), extra.end());
    return korvadelin::testing::run_program(chromium_, args, scratch_.dir(), 180);
  }

  RunResult dump_dom(const std::string& page) const {
    return chromium({"--enable-logging=stderr", "--v=0", "--dump-dom", "file://" + page});
  }

  std::string chromium_;
  Scratch scratch_;
};

// The browser's console messages in its log.
std::vector<std::string> console_lines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("CONSOLE") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST_F(Browser, RendersTheReportWithItsChartsAndNoConsoleMessage) {
  const std::string report = kBuildDir + "/qa-report.html";
  const RunResult qa = testing::run_qa(
      {kExamples + "surface.txt", kExamples + "upperair.txt", "--report", report}, scratch_.dir());
  ASSERT_EQ(qa.status, 0) << qa.err;

  const RunResult dom = dump_dom(report);
  ASSERT_EQ(dom.status, 0) << dom.err;
  EXPECT_EQ(console_lines(dom.err), std::vector<std::string>{});
  for (const char* part :
       {"<svg class=\"wind-rose\"", "class=\"sector\"", "id=\"series-temperature\"",
        "id=\"series-pressure\"", "id=\"series-wind-speed\"", "class=\"line\"",
        "<svg class=\"calendar\"", "<svg class=\"profile\"", "class=\"temperature\"",
        "class=\"dew-point\"", "id=\"verdict\""}) {
    EXPECT_NE(dom.out.find(part), std::string::npos) << part;
  }

  const std::string screenshot = kBuildDir + "/qa-report.png";
  std::remove(screenshot.c_str());
  const RunResult shot = chromium({"--hide-scrollbars", "--screenshot=" + screenshot,
                                   "--window-size=1200,3000", "file://" + report});
  ASSERT_EQ(shot.status, 0) << shot.err;
  const std::string png = read_file(screenshot);
  ASSERT_GT(png.size(), 20000u) << "a blank page compresses to far less";
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(Browser, ConsoleMessagesAreSeen) {
  // The check above would pass on a page it could not see into; this page logs an error.
  scratch_.write(
      "broken.html",
      "<!DOCTYPE html><html><body><script>throw new Error('boom')</script></body></html>");
  const RunResult dom = dump_dom(scratch_.path("broken.html"));
  ASSERT_EQ(dom.status, 0) << dom.err;
  const std::vector<std::string> lines = console_lines(dom.err);
  ASSERT_EQ(lines.size(), 1u) << dom.err;
  EXPECT_NE(lines[0].find("Uncaught Error: boom"), std::string::npos);
}

}  // namespace
}  // namespace korvadelin::qa
