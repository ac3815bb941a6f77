// The reviewer's page in a real browser: headless Chromium loads report.html of a run through
// AERMET 24142 on the example week, renders it without console messages with its charts, and
// prints it to PDF. Without Chromium or AERMET the test is skipped with one line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"
#include "support/program.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

// Keeps only the lines of Chromium's log that hold "CONSOLE", so other messages the browser writes
// to stderr do not fail the test. An empty log gives an empty list.
std::vector<std::string> console_lines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("CONSOLE") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

TEST(AermetRealClientReportBrowser, RendersWithoutConsoleMessageAndPrintsToPdf) {
  const std::string chromium = korvadelin::testing::find_program({"chromium", "chromium-browser"});
  if (chromium.empty()) GTEST_SKIP() << "Chromium is not installed";
  if (aermet_executable("24142").empty()) GTEST_SKIP() << aermet_missing_text("24142");
  Scratch scratch;
  const RunResult run = run_aermet_program(
      example_args("out", {"--run", aermet_executable("24142")}), scratch.dir(), 300);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  const std::string page = "file://" + scratch.path("out/report.html");
  // Both launches share these flags. The profile directory lies in the scratch folder, so the test
  // neither reads nor changes the profile of whoever runs it.
  const std::vector<std::string> quiet{"--headless",
                                       "--no-sandbox",
                                       "--disable-gpu",
                                       "--no-first-run",
                                       "--disable-background-networking",
                                       "--user-data-dir=" + scratch.path("profile"),
                                       "--disable-component-update",
                                       "--disable-sync"};
  // Copies the shared flags before adding its own, so `quiet` stays the same for the second
  // launch.
  const auto browse = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = quiet;
    args.insert(args.end(), extra.begin(), extra.end());
    return korvadelin::testing::run_program(chromium, args, scratch.dir(), 180);
  };
  // --dump-dom writes the document to stdout as it stands after its scripts have run, while
  // --enable-logging=stderr sends the log to stderr. One launch thus gives the rendered page in
  // `dom.out` and its console messages in `dom.err`.
  const korvadelin::testing::RunResult dom =
      browse({"--enable-logging=stderr", "--v=0", "--dump-dom", page});
  ASSERT_EQ(dom.status, 0) << dom.err;
  // Comparing whole lists, not their sizes, prints the offending console lines on failure.
  EXPECT_EQ(console_lines(dom.err), std::vector<std::string>{});
  for (const char* part :
       {"data-chart=\"wind-rose\"", "data-chart=\"completeness-month\"",
        "data-chart=\"mixing-height-hour\"", "data-chart=\"stability-hour\"",
        "data-table=\"missing-causes\"", "class=\"sector\"", "id=\"verification\""}) {
    EXPECT_NE(dom.out.find(part), std::string::npos) << part;
  }
  // A second launch, because this one writes a file instead of the DOM.
  const korvadelin::testing::RunResult pdf =
      browse({"--no-pdf-header-footer", "--print-to-pdf=" + scratch.path("report.pdf"), page});
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  const std::string bytes = scratch.read("report.pdf");
  // Exit status 0 alone does not show that a page was printed, so the size and the "%PDF-"
  // signature are checked too.
  ASSERT_GT(bytes.size(), 10000u);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace korvadelin::aermet::testing
