// File names as a user gives them: names in Chinese, paths into other folders, and on Windows
// backslashes and drive letters. The bundled example converts to exactly examples/expected/ with
// each kind of name, and the console echoes the names as given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace korvadelin::testing {
namespace {

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

// A path from UTF-8, so that the test's own files carry the same names on every system.
std::filesystem::path utf8_path(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

void write_named(const std::string& path, const std::string& bytes) {
  std::ofstream out(utf8_path(path), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string read_named(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// `path` as the system's own users write it: with backslashes on Windows.
std::string native(std::string path) {
#ifdef _WIN32
  for (char& ch : path) {
    if (ch == '/') ch = '\\';
  }
#endif
  return path;
}

struct Names {
  const char* what;
  std::string surface, upper_air, surface_out, upper_air_out;
};

TEST(FileNames, TheExampleConvertsWhateverItsFilesAreCalled) {
  Scratch scratch;
  std::filesystem::create_directories(utf8_path(scratch.path("測站資料")));
  std::filesystem::create_directories(utf8_path(scratch.path("結果")));
  const std::string folder = scratch.path("測站資料");
  const std::vector<Names> cases = {
      {"Chinese names in the working folder", "地面.txt", "探空.txt", "地面輸出.out",
       "探空輸出.out"},
      // Each argument reaches the program whole: quoted on the Windows command line.
      {"names with blanks", "地面 資料.txt", "探空 資料.txt", "地面 輸出.out", "探空 輸出.out"},
      {"relative paths into folders", native("測站資料/地面.txt"), native("測站資料/探空.txt"),
       native("結果/地面.out"), native("結果/探空.out")},
      {"full paths", native(folder + "/地面.txt"), native(folder + "/探空.txt"),
       native(scratch.path("結果/full-surface.out")), native(scratch.path("結果/full-upper.out"))},
  };
  for (const Names& c : cases) {
    SCOPED_TRACE(c.what);
    const auto in_scratch = [&](const std::string& name) {
      return std::filesystem::path(utf8_path(name)).is_absolute() ? name : scratch.path(name);
    };
    write_named(in_scratch(c.surface), read_file(kExamples + "surface.txt"));
    write_named(in_scratch(c.upper_air), read_file(kExamples + "upperair.txt"));
    const RunResult result = scratch.run(
        {c.surface, c.upper_air, c.surface_out, c.upper_air_out, "23.5", "120.25", "31.6"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find(" 地面測站檔名：" + c.surface), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" 探空測站檔名：" + c.upper_air), std::string::npos) << result.out;
    EXPECT_EQ(read_named(in_scratch(c.surface_out)), read_file(kExamples + "expected/surface.out"));
    EXPECT_EQ(read_named(in_scratch(c.upper_air_out)),
              read_file(kExamples + "expected/upperair.out"));
  }
}

}  // namespace
}  // namespace korvadelin::testing
