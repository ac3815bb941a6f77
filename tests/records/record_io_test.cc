#include <gtest/gtest.h>

#include <charconv>
#include <deque>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/record_reader.h"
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

TEST(FormatRecord, WritesWholeRecords) {
  using Items = std::vector<OutputItem>;
  struct Case {
    const char* layout;
    Items items;
    const char* record;
  };
  const Case cases[] = {
      {"( 3I7, 6X, A4, I7 )",
       {254, 12, 5, "MAR ", 2016},
       "    254     12      5      MAR    2016\n"},
      {"( 3I7, F7.2, A1, F6.2, A1, I6, I7 )",
       {1, 12345, 12345, 24.995f, "N", 121.51f, "E", 10, 1200},
       "      1  12345  12345  25.00N121.51E    10   1200\n"},
      {"( 7I7 )",
       {5, 10000, 75, -51, -221, 95, 45},
       "      5  10000     75    -51   -221     95     45\n"},
      {"( I7, 10X, A4, 14X, i7, 5X, A2 )",
       {3, "NONE", 32767, "ms"},
       "      3          NONE                32767     ms\n"},
      {"( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))",
       {16, 3, 5, 7, 0, 10080, 10075, 25, 4, 9999, 9999, 9999, 9999, 9999},
       " 16030507     0 10080 10075    25     4  9999  9999  9999  9999  9999\n"},
      {"( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )",
       {9999, 9999, 9999, 9999, 9999, 0, 253, -12, 180, 85, 27, 35, "A"},
       "         09999 09999 09999 09999 09999     0   253   -12   180    85    27    35  A\n"},
      // Pending X skips are dropped when no field follows them.
      {"(I2, 3X, I2, 4X)", {1, 2}, " 1    2\n"},
      {"(I2, 3X, I2)", {1}, " 1\n"},
      // A layout that runs out ends the record and restarts at its last group.
      {"(I1, 2(1X, I1))", {1, 2, 3, 4, 5}, "1 2 3\n 4 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    std::string out;
    format_record(parse_layout(c.layout), c.items, out);
    EXPECT_EQ(out, c.record);
  }
}

TEST(WriteRecord, CutsAnOldFileBehindTheFirstRecord) {
  Scratch scratch;
  scratch.write("out.txt", std::string(200000, 'x'));
  {
    UnitFile file(kSurfaceOutputUnit, scratch.path("out.txt"), false, {});
    const OutputItem items[] = {7};
    const Layout layout = parse_layout("(I3)");
    write_record(file, layout, items);
    // The first record is in the file and the old contents behind it are gone at once.
    EXPECT_EQ(scratch.read("out.txt"), "  7\n");
    for (int i = 0; i < 30000; ++i) write_record(file, layout, items);
    file.finish();
  }
  std::string expected;
  for (int i = 0; i < 30001; ++i) expected += "  7\n";
  EXPECT_EQ(scratch.read("out.txt"), expected);
}

TEST(WriteRecord, ItemOfTheWrongKindLeavesNoPartialRecord) {
  struct Case {
    const char* layout;
    std::vector<OutputItem> bad;
  };
  // Caught by the fixed columns before any field is written, and by the general walk after
  // fields of a record of no fixed length, on a later line of the record, are already formatted.
  const Case cases[] = {
      {"(2I2)", {3, "x"}},
      {"(I2, A, I2)", {3, "x", "y"}},
      {"(I2)", {1, 2, 3, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Scratch scratch;
    {
      UnitFile file(kSurfaceOutputUnit, scratch.path("out.txt"), false, {});
      const OutputItem good[] = {1, 2};
      const Layout layout = parse_layout(c.layout);
      write_record(file, parse_layout("(2I2)"), good);
      EXPECT_THROW(write_record(file, layout, c.bad), RunFailure);
      write_record(file, parse_layout("(2I2)"), good);
      file.finish();
    }
    EXPECT_EQ(scratch.read("out.txt"), " 1 2\n 1 2\n");
  }
}

TEST(WriteRecord, RecordsLongerThanTheBufferGoOutWhole) {
  // Fixed-column records longer than the room behind a full buffer, and general ones longer than
  // the whole buffer, reach the file as the same records formatted apart.
  const std::string long_text(3 * kWriteBufferSize, 'z');
  const Layout fixed = parse_layout("(I3, 1X, A5, 2000X, I2)");
  const Layout general = parse_layout("(A, I3)");
  const OutputItem fixed_items[] = {7, "abcde", 12};
  const OutputItem long_items[] = {std::string_view(long_text), 5};
  const OutputItem short_items[] = {"ab", 5};
  std::string expected;
  Scratch scratch;
  {
    UnitFile file(kSurfaceOutputUnit, scratch.path("out.txt"), false, {});
    for (int i = 0; i < 200; ++i) {
      write_record(file, fixed, fixed_items);
      format_record(fixed, fixed_items, expected);
      const auto& items = i % 50 == 0 ? long_items : short_items;
      write_record(file, general, items);
      format_record(general, items, expected);
    }
    file.finish();
  }
  const std::string written = scratch.read("out.txt");
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST(UnitOverMemory, ReadsItsBytesAndHandsOnWhatIsWrittenInBufferFulls) {
  // Records read from memory and written back through a unit over memory, enough to fill the
  // buffer several times: the pieces handed on are whole buffer-fulls, and together the records.
  std::string input;
  for (int i = 0; i < 20000; ++i) input += std::to_string(i % 1000) + "\n";
  UnitFile in(kUpperAirInputUnit, MemoryFile{input, {}});
  std::vector<std::size_t> pieces;
  std::string output;
  UnitFile out(kUpperAirOutputUnit, MemoryFile{{}, [&](std::string_view bytes) {
                                                 pieces.push_back(bytes.size());
                                                 output += bytes;
                                               }});
  RecordReader reader(in);
  const Layout read_layout = parse_layout("(I3)");
  const Layout write_layout = parse_layout("(I4)");
  std::int32_t value = 0;
  const InputItem items[] = {value};
  while (reader.read_record(read_layout, items)) {
    const OutputItem written[] = {value};
    write_record(out, write_layout, written);
  }
  out.finish();
  std::string expected;
  for (int i = 0; i < 20000; ++i)
    expected += std::string(i % 1000 < 10    ? 3
                            : i % 1000 < 100 ? 2
                                             : 1,
                            ' ') +
                std::to_string(i % 1000) + "\n";
  EXPECT_TRUE(output == expected);
  ASSERT_GE(pieces.size(), 2u);
  for (std::size_t k = 0; k + 1 < pieces.size(); ++k) EXPECT_GE(pieces[k], kWriteBufferSize);
}

}  // namespace
}  // namespace korvadelin
