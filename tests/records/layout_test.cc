#include "records/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/fixed_lines.h"
#include "run/failure.h"

namespace korvadelin {
namespace {

TEST(ParseLayout, ExpandsToTheDescriptorSequence) {
  struct Case {
    const char* text;
    const char* dump;
  };
  const Case cases[] = {
      {"(F10.5)", "F10.5 | restart 0"},
      {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)",
       "I6 1X I4 I2 I2 I2 3X F7.1 I6 F6.1 F6.1 I4 F6.1 | restart 0"},
      {"( 1X, 4I2.2, 4(1X,I5), 2(1X,I5))",
       "1X I2.2 I2.2 I2.2 I2.2 1X I5 1X I5 1X I5 1X I5 1X I5 1X I5 | restart 13"},
      // Blanks, tabs and letter case carry no meaning; a comma may be left out.
      {"( I7, 10X, A4, 14X, i7, 5X, A2 )", "I7 10X A4 14X I7 5X A2 | restart 0"},
      {"(I7,10X,A4,14X,I7,5X,A2)", "I7 10X A4 14X I7 5X A2 | restart 0"},
      {"(1X I5)", "1X I5 | restart 0"},
      {"(I4 3I2)", "I43 I2 | restart 0"},  // numbers are taken whole after blank removal
      {"(1 0X,\tf7.0)", "10X F7.0 | restart 0"},
      {"(A, 2A3)", "A A3 A3 | restart 0"},
      {"(I5.5, I3.0)", "I5.5 I3.0 | restart 0"},
      // Groups nest; the walk restarts at the last group directly inside the outermost one.
      {"(I1, 2(I2, 2(I3)), 1X)", "I1 I2 I3 I3 I2 I3 I3 1X | restart 1"},
      {"(I1, (I2), I3, 2(I4))", "I1 I2 I3 I4 I4 | restart 3"},
      {"  (I2) trailing text is never looked at", "I2 | restart 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_layout(c.text).dump(), c.dump);
  }
}

// Only a layout with exactly the columns of a fixed line takes the code compiled for it.
TEST(ParseLayout, RecognisesTheFixedLines) {
  struct Case {
    const char* text;
    FixedLine fixed;
  };
  const Case cases[] = {
      {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)", FixedLine::kUpperAirRecord},
      {"(7X, I4, 3I2, 5F7.1, F7.0, 40F7.1)", FixedLine::kSurfaceRecord},
      {"( 7I7 )", FixedLine::kLevelLine},
      {"(I7, 2I7, 4(I7))", FixedLine::kLevelLine},  // the same columns
      {"( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))", FixedLine::kSurfaceLine1},
      {"( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )", FixedLine::kSurfaceLine2},
      {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.2)", FixedLine::kNone},
      {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1, 1X)", FixedLine::kNone},
      {"(7X, I4, 3I2, 6F7.1, 40F7.1)", FixedLine::kNone},
      {"(7X, I4, 3I2, 5F7.1, F7.0, 39F7.1)", FixedLine::kNone},
      {"( 6I7 )", FixedLine::kNone},
      {"( 7I7, 1X )", FixedLine::kNone},
      {"( 7I7.1 )", FixedLine::kNone},
      {"( 1X, 4I2.1, 4(1X,I5), 6(1X,I5))", FixedLine::kNone},
      {"( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A2 )", FixedLine::kNone},
      {"( 3I7, 6X, A4, I7 )", FixedLine::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_layout(c.text).fixed, c.fixed);
  }
}

TEST(ParseLayout, RejectsInvalidText) {
  const char* cases[] = {
      "",        "I5",       "(I5",    "(I0)",     "(I5.6)",
      "(F7)",    "(F7.)",    "(X)",    "(0X)",     "(0I5)",
      "(Z5)",    "(I5,,I6)", "(,I5)",  "(I5,)",    "(A0)",
      "(0(I5))", "(I5(",     "(2(I5)", "(I99999)", "(4000(4000(I1)))",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      parse_layout(text);
      ADD_FAILURE() << "accepted";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.text(), kInvalidLayoutText);
    }
  }
}

// Records the walk as text: "x3" for a skip, "I5:0" for a data step taking item 0, "|" for a
// record ended because the sequence ran out.
struct Recorder {
  std::string trace;
  void skip(std::int32_t n) { trace += "x" + std::to_string(n) + " "; }
  void data(const Step& step, std::size_t item) {
    trace += (step.kind == StepKind::kInteger ? "I" : "F") + std::to_string(step.width) + ":" +
             std::to_string(item) + " ";
  }
  void end_record() { trace += "| "; }
};

TEST(WalkLayout, PairsItemsAndRestartsAtTheLastGroup) {
  struct Case {
    const char* layout;
    std::size_t items;
    const char* trace;
  };
  const Case cases[] = {
      // X steps before the first data step apply even with no item; those after the last item
      // apply up to the next data step.
      {"(2X, I1, 3X, I2, 4X)", 0, "x2 "},
      {"(2X, I1, 3X, I2, 4X)", 1, "x2 I1:0 x3 "},
      {"(2X, I1, 3X, I2, 4X)", 2, "x2 I1:0 x3 I2:1 x4 "},
      {"(I1, 2(1X, I2))", 5, "I1:0 x1 I2:1 x1 I2:2 | x1 I2:3 x1 I2:4 "},
      {"(I1, I2)", 3, "I1:0 I2:1 | I1:2 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    Recorder recorder;
    walk_layout(parse_layout(c.layout), c.items, recorder);
    EXPECT_EQ(recorder.trace, c.trace);
  }
}

TEST(WalkLayout, FailsWhenNoDataStepRemainsForAnItem) {
  Recorder recorder;
  try {
    walk_layout(parse_layout("(I1, (2X))"), 2, recorder);
    ADD_FAILURE() << "walked on";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.text(), kNoDataDescriptorText);
  }
}

}  // namespace
}  // namespace korvadelin
