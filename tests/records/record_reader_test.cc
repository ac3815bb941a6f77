// The record reader: fields cut at line ends, commas and the end of the file, the byte order mark,
// a layout that runs on to the next line, the failure of a bad field, and what an observer is
// shown of each record.
#include "records/record_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "records/layout.h"
#include "records/record_writer.h"
#include "run/failure.h"
#include "run/files.h"
#include "support/scratch.h"

namespace korvadelin {
namespace {

using testing::Scratch;

constexpr const char* kUpperAir = "(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)";

std::string show(float value) {
  char text[64];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// Reads every record of `bytes` through `layout_text` (items taken as the layout's first
// `item_count` data steps, all of them when -1) and shows each record's values on one line.
std::vector<std::string> read_all(const std::string& bytes, const char* layout_text,
                                  int item_count = -1) {
  Scratch scratch;
  scratch.write("in.txt", bytes);
  UnitFile file(kUpperAirInputUnit, scratch.path("in.txt"), true, {});
  RecordReader reader(file);
  const Layout layout = parse_layout(layout_text);
  std::deque<std::int32_t> integers;
  std::deque<float> reals;
  std::vector<InputItem> items;
  for (const Step& step : layout.steps) {
    if (item_count >= 0 && items.size() == static_cast<std::size_t>(item_count)) break;
    if (step.kind == StepKind::kInteger) items.emplace_back(integers.emplace_back(-7));
    if (step.kind == StepKind::kReal) items.emplace_back(reals.emplace_back(-7.0f));
  }
  std::vector<std::string> records;
  while (reader.read_record(layout, items)) {
    std::string line;
    for (const InputItem& item : items) {
      if (!line.empty()) line += ' ';
      line += item.integer != nullptr ? std::to_string(*item.integer) : show(*item.real);
    }
    records.push_back(line);
    if (records.size() > 100) break;
  }
  return records;
}

using Records = std::vector<std::string>;

TEST(ReadRecord, CutsFieldsAtLineEndsCommasAndTheEndOfTheFile) {
  const std::string line = " 46692 2016010500     850.0  1510   9.8   2.1 270   8.0";
  struct Case {
    const char* name;
    std::string bytes;
    Records expected;
    bool stops = false;  // the read stops the run instead
  };
  const std::string full = "46692 2016 1 5 0 850 1510 9.8 2.1 270 8";
  const Case cases[] = {
      {"a whole line", line + "\n", {full}},
      {"a last line without LF", line, {full}},
      {"CR LF line ends", line + "\r\n" + line + "\r\n", {full, full}},
      {"a line cut after column 30", line.substr(0, 30) + "\n", {"46692 2016 1 5 0 850 1 0 0 0 0"}},
      {"a comma in place of the point shifts later fields",
       " 46692 2016010500     850,0  1510   9.8   2.1 270   8.0\n",
       {"46692 2016 1 5 0 85 151 9 82 127 8"}},
      {"an empty line is an all-zero record", "\n", {"0 0 0 0 0 0 0 0 0 0 0"}},
      {"a file ending in an empty line", line + "\n\n", {full, "0 0 0 0 0 0 0 0 0 0 0"}},
      {"an empty file", "", {}},
      {"bytes beyond the last field and tabs in skipped columns",
       " 46692\t2016010500\t\t\t  850.0  1510   9.8   2.1 270   8.0junk,\r\t\n",
       {full}},
      // The station field then reads "\xEF\xBB\xBF 466", which is no number.
      {"a byte-order mark shifts the first line by three columns",
       "\xEF\xBB\xBF" + line + "\n" + line + "\n",
       {},
       true},
      // A lone CR that a field reaches ends the record there; the next record starts after it.
      {"a lone CR inside a field",
       " 46692 2016\r010500\n",
       {"46692 2016 0 0 0 0 0 0 0 0 0", "10500 0 0 0 0 0 0 0 0 0 0"}},
      // A lone CR beyond the last field is passed over with the rest of the line.
      {"a lone CR beyond the last field", line + "\rX\n", {full}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stops) {
      EXPECT_THROW(read_all(c.bytes, kUpperAir), RunFailure);
    } else {
      EXPECT_EQ(read_all(c.bytes, kUpperAir), c.expected);
    }
  }
}

TEST(ReadRecord, ByteOrderMarkIsThreeOrdinaryColumns) {
  // Under a layout that skips the first three columns the mark is harmless.
  EXPECT_EQ(read_all("\xEF\xBB\xBF  12\nxyz  34\n", "(3X, I4)"), (Records{"12", "34"}));
}

TEST(ReadRecord, EndOfFileOnlyBeforeAnyCountedCharacter) {
  // A layout with no item still consumes a line per record.
  EXPECT_EQ(read_all("ab\ncd", "(2X)", 0), (Records{"", ""}));
  // A line of skipped columns only, then the end of the file.
  EXPECT_EQ(read_all("   ", "(3X, I2)"), (Records{"0"}));
  EXPECT_EQ(read_all("12\n", "(I2, I2)"), (Records{"12 0"}));
}

TEST(ReadRecord, LayoutThatRunsOutContinuesOnTheNextLine) {
  EXPECT_EQ(read_all("1 2\n3 4\n", "(I1, 1X, I1)", -1), (Records{"1 2", "3 4"}));
  // Five items through a layout of two: the next lines become the record.
  Scratch scratch;
  scratch.write("in.txt", "12\n34\n5\n");
  UnitFile file(kUpperAirInputUnit, scratch.path("in.txt"), true, {});
  RecordReader reader(file);
  std::int32_t v[5] = {};
  const InputItem items[] = {v[0], v[1], v[2], v[3], v[4]};
  ASSERT_TRUE(reader.read_record(parse_layout("(I1, I1)"), items));
  EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3], v[4]}), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(reader.read_record(parse_layout("(I1, I1)"), items));
}

TEST(ReadRecord, BadFieldNamesTheUnitAndFile) {
  Scratch scratch;
  scratch.write("in.txt", "  12\n  x3\n");
  UnitFile file(kSurfaceInputUnit, scratch.path("in.txt"), true, {});
  RecordReader reader(file);
  std::int32_t value = 0;
  const InputItem items[] = {value};
  const Layout layout = parse_layout("(I4)");
  ASSERT_TRUE(reader.read_record(layout, items));
  try {
    reader.read_record(layout, items);
    ADD_FAILURE() << "read on";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.error_line(), "Runtime error: Bad value during integer read");
    EXPECT_NE(failure.location_line().find("(unit = 1, file = '" + scratch.path("in.txt") + "')"),
              std::string::npos)
        << failure.location_line();
  }
}

// An observer that writes down what it is shown, one line per field or record end.
struct SeenLog final : ReadObserver {
  std::vector<std::string> lines;
  void field(const FieldSeen& f) override {
    lines.push_back("field " + std::to_string(f.item) + " line " + std::to_string(f.line) + " at " +
                    std::to_string(f.offset) + " [" + std::string(f.text) + "]" +
                    (f.failure.empty() ? "" : " " + std::string(f.failure)));
  }
  void record_end(const RecordSeen& r) override {
    lines.push_back("end line " + std::to_string(r.line) + " from " + std::to_string(r.offset) +
                    " to " + std::to_string(r.end_offset));
  }
};

// Reads `bytes` through "(I2, 1X, I2)" with an observer, up to the end of the file or the first
// failure; what the observer was shown.
Records observed(const std::string& bytes) {
  Scratch scratch;
  scratch.write("in.txt", bytes);
  UnitFile file(kUpperAirInputUnit, scratch.path("in.txt"), true, {});
  SeenLog log;
  RecordReader reader(file, ReadPath::kFastWhenClean, &log);
  const Layout layout = parse_layout("(I2, 1X, I2)");
  std::int32_t a = 0, b = 0;
  const InputItem items[] = {a, b};
  try {
    while (reader.read_record(layout, items)) {
    }
    EXPECT_FALSE(reader.bytes_left());
  } catch (const RunFailure&) {
    log.lines.push_back("failed");
  }
  return log.lines;
}

Records record_ends(const std::string& bytes) {
  Records ends;
  for (const std::string& line : observed(bytes)) {
    if (line.starts_with("end")) ends.push_back(line);
  }
  return ends;
}

TEST(ReadObserver, NamesTheLineAndBytesOfEachRecord) {
  struct Case {
    std::string bytes;
    Records ends;
  };
  const Case cases[] = {
      {"1\n2\n3\n", {"end line 1 from 0 to 2", "end line 2 from 2 to 4", "end line 3 from 4 to 6"}},
      {"12 34\r\n", {"end line 1 from 0 to 7"}},
      {"1\n\n2", {"end line 1 from 0 to 2", "end line 2 from 2 to 3", "end line 3 from 3 to 4"}},
      // A lone CR in the fields ends a record inside the line; the next one shares its line.
      {"1\r2\n34\n",
       {"end line 1 from 0 to 2", "end line 1 from 2 to 4", "end line 2 from 4 to 7"}},
      // A lone CR after the last field is passed over with the rest of the line.
      {"12 34 x\ry\n5\n", {"end line 1 from 0 to 10", "end line 2 from 10 to 12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(record_ends(c.bytes), c.ends);
  }
}

TEST(ReadObserver, SeesEachFieldAsCutWithItsValueOrFailure) {
  const Records expected = {
      "field 0 line 1 at 0 [12]",
      "field 1 line 1 at 3 [34]",
      "end line 1 from 0 to 6",
      "field 0 line 2 at 6 [5]",  // cut by the comma; the X step then passes over the 6
      "field 1 line 2 at 9 []",   // cut empty by the line end, at the LF
      "end line 2 from 6 to 10",
      "field 0 line 3 at 10 [7 ]",
      "field 1 line 3 at 13 [x9] Bad value during integer read",
      "failed",
  };
  EXPECT_EQ(observed("12 34\n5,6\n7 xx9\n"), expected);
}

// Writes down each record as its line, offset and field texts, from the fields shown one by one
// or, when it takes whole lines, from each planned line cut at the layout's columns.
struct RecordTexts final : ReadObserver {
  explicit RecordTexts(bool whole) : whole_lines(whole) {}
  bool whole_lines;
  const Layout& layout = system_layouts().upper_air_record;
  Records records;
  std::string fields;
  int lines_shown = 0;
  void field(const FieldSeen& f) override { fields += "[" + std::string(f.text) + "]"; }
  void record_end(const RecordSeen& r) override {
    records.push_back(std::to_string(r.line) + " at " + std::to_string(r.offset) + " " + fields);
    fields.clear();
  }
  bool takes_whole_lines() const override { return whole_lines; }
  void line(const LineSeen& l) override {
    ++lines_shown;
    std::string cut;
    for (const Column& column : layout.columns) {
      cut += "[" +
             std::string(l.text.substr(static_cast<std::size_t>(column.offset),
                                       static_cast<std::size_t>(column.width))) +
             "]";
    }
    records.push_back(std::to_string(l.line) + " at " + std::to_string(l.offset) + " " + cut);
  }
};

// Upper-air records read with each observer, and the number of planned lines shown whole.
std::pair<Records, int> upper_air_texts(const std::string& bytes, bool whole) {
  Scratch scratch;
  scratch.write("in.txt", bytes);
  UnitFile file(kUpperAirInputUnit, scratch.path("in.txt"), true, {});
  RecordTexts texts(whole);
  RecordReader reader(file, ReadPath::kFastWhenClean, &texts);
  std::int32_t station = 0, year = 0, month = 0, day = 0, hour = 0, height = 0, direction = 0;
  float pressure = 0, temperature = 0, dew_point = 0, speed = 0;
  const InputItem items[] = {station, year,        month,     day,       hour, pressure,
                             height,  temperature, dew_point, direction, speed};
  while (reader.read_record(system_layouts().upper_air_record, items)) {
  }
  return {texts.records, texts.lines_shown};
}

TEST(ReadObserver, WholeLinesShowWhatTheFieldsShow) {
  const std::string clean = " 46750 2015030200    1008.8    32  21.1  17.2 208   2.7";
  const std::string bytes = clean + "\n" + clean + "\r\n" +
                            " 46750 2015030200,   1000.0   107  20.9  16.6 205   3.2\n" +  // walk
                            clean.substr(0, 30) + "\n" + clean + "\n\n" + clean + " tail\n" + clean;
  const auto [by_field, none] = upper_air_texts(bytes, false);
  const auto [by_line, shown] = upper_air_texts(bytes, true);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(shown, 5);  // the clean lines; the last, without a line feed, too
  EXPECT_EQ(by_line, by_field);
  EXPECT_EQ(by_line.size(), 8u);
}

}  // namespace
}  // namespace korvadelin
