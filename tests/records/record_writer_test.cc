// The record writer: whole records for every layout, an old file cut behind the first record, no
// partial record from an item of the wrong kind, records longer than the buffer, and a unit over
// memory that hands on what is written in buffer-fulls.
#include "records/record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"
#include "records/record_reader.h"
#include "run/failure.h"
#include "run/files.h"
#include "support/scratch.h"

namespace korvadelin {
namespace {

using testing::Scratch;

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
