// The bundled example: the built program turns examples/surface.txt and examples/upperair.txt
// into exactly the bytes of examples/expected/, with the arguments the README gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace korvadelin::testing {
namespace {

// Runs the converter once on copies of the example inputs and compares its exit status, console
// text and two output files with the expected ones. The copies lie in a scratch folder, so the
// program gets bare file names and writes its outputs beside them. expect_same_bytes compares
// whole files first and splits them into lines just to explain a mismatch.
const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Names the first line that differs, so that a failure points at the record to look at.
void expect_same_bytes(const std::string& name, const std::string& expected,
                       const std::string& actual) {
  SCOPED_TRACE(name);
  if (expected == actual) return;
  std::vector<std::string> want = split_lines(expected), got = split_lines(actual);
  for (std::size_t i = 0; i < want.size() && i < got.size(); ++i) {
    ASSERT_EQ(want[i], got[i]) << "first difference at line " << i + 1;
  }
  ASSERT_EQ(want.size(), got.size()) << "line counts differ";
  // Carriage returns stay in the split lines, so what can still differ here is the final line
  // feed: "a" and "a" with a line feed both split into one line.
  FAIL() << "the files differ in their line ends";
}

TEST(ExamplesTest, ReproducesTheExpectedOutputsByteForByte) {
  const std::string surface = read_file(kExamples + "surface.txt");
  const std::string upperair = read_file(kExamples + "upperair.txt");
  ASSERT_FALSE(surface.empty());
  ASSERT_FALSE(upperair.empty());

  Scratch scratch;
  scratch.write("surface.txt", surface);
  scratch.write("upperair.txt", upperair);
  RunResult result = scratch.run(
      {"surface.txt", "upperair.txt", "surface.out", "upperair.out", "23.5", "120.25", "31.6"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");

  // Names are padded to 50 characters: surface.txt has 11 and takes 39 blanks, upperair.txt has 12
  // and takes one fewer.
  const std::string pad(50 - std::string("surface.txt").size(), ' ');
  EXPECT_EQ(result.out, " 地面測站檔名：surface.txt" + pad + "\n" + " 探空測站檔名：upperair.txt" +
                            pad.substr(1) + "\n" +
                            " 完成探空資料\n"
                            " 開始處理地面資料的讀寫\n"
                            " 完成地面資料的處理\n");

  // A fatal failure in the helper returns from the helper alone, so upperair.out is still compared
  // when surface.out differs.
  expect_same_bytes("surface.out", read_file(kExamples + "expected/surface.out"),
                    scratch.read("surface.out"));
  expect_same_bytes("upperair.out", read_file(kExamples + "expected/upperair.out"),
                    scratch.read("upperair.out"));
}

}  // namespace
}  // namespace korvadelin::testing
