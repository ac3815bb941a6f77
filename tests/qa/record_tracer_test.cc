// Record tracing: the same records, fields and failures as RecordReader on awkward and random
// inputs, and the line where each record begins.
#include "qa/record_tracer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "records/field_input.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "run/failure.h"
#include "run/files.h"
#include "run/scratch.h"

namespace korvadelin::qa {
namespace {

using korvadelin::testing::Scratch;

// Each record's values as bit patterns, then the failure text if a read failed.
struct Outcome {
  std::vector<std::vector<std::uint32_t>> records;
  std::string failure;
  bool operator==(const Outcome&) const = default;
};

std::uint32_t bits_of(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

std::vector<Step> data_steps(const Layout& layout) {
  std::vector<Step> steps;
  for (const Step& step : layout.steps) {
    if (step.kind != StepKind::kSkip) steps.push_back(step);
  }
  return steps;
}

Outcome read_with_record_reader(const std::string& path, const Layout& layout) {
  const std::vector<Step> steps = data_steps(layout);
  std::deque<std::int32_t> integers;
  std::deque<float> reals;
  std::vector<InputItem> items;
  for (const Step& step : steps) {
    if (step.kind == StepKind::kInteger) items.emplace_back(integers.emplace_back(0));
    if (step.kind == StepKind::kReal) items.emplace_back(reals.emplace_back(0.0f));
  }
  UnitFile file(kUpperAirInputUnit, path, true, {});
  RecordReader reader(file);
  Outcome outcome;
  try {
    while (reader.read_record(layout, items)) {
      std::vector<std::uint32_t> values;
      for (const InputItem& item : items) {
        values.push_back(item.integer != nullptr ? bits_of(*item.integer) : bits_of(*item.real));
      }
      outcome.records.push_back(values);
    }
  } catch (const RunFailure& failure) {
    outcome.failure = failure.text();
  }
  return outcome;
}

Outcome read_with_tracer(const std::string& path, const Layout& layout,
                         std::vector<std::int64_t>* lines = nullptr) {
  const std::vector<Step> steps = data_steps(layout);
  RecordTracer tracer(path);
  TracedRecord traced;
  Outcome outcome;
  try {
    while (tracer.next(layout, steps.size(), traced)) {
      if (lines != nullptr) lines->push_back(traced.line);
      std::vector<std::uint32_t> values;
      for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string_view field = traced.field(k);
        values.push_back(steps[k].kind == StepKind::kInteger
                             ? bits_of(read_integer_field(field))
                             : bits_of(read_fixed_field(field, steps[k].digits)));
      }
      outcome.records.push_back(values);
    }
  } catch (const RunFailure& failure) {
    outcome.failure = failure.text();
  }
  return outcome;
}

const Layout& upper_air() { return system_layouts().upper_air_record; }
const Layout& surface() { return system_layouts().surface_record; }

TEST(RecordTracer, FindsTheFieldsThatRecordReaderConverts) {
  const std::string full = " 46692 2016010500     850.0  1510   9.8   2.1 270   8.0";
  const std::string cases[] = {
      "",
      "\n",
      "\n\n\n",
      full + "\n",
      full,                                                         // no final LF
      full + "\r\n" + full + "\r\n",                                // CR LF
      full.substr(0, 30) + "\n" + full + "\n",                      // short line
      " 46692 2016010500     850,0  1510   9.8   2.1 270   8.0\n",  // comma shifts the fields
      ",,,,,,,,,,,,\n" + full + "\n",
      ",,,",                                            // commas alone at the end of the file
      " 46692 20160\r10500     850.0\n",                // lone CR inside a field ends the record
      " 46692 \r2016010500\n",                          // lone CR inside a column skip
      full + "  trailing\rtext, more\n" + full + "\n",  // CR and comma after the last field
      full + "\r",                                      // lone CR at the very end
      "    \n   \n",
      full + "\n\n",  // an empty last line is a record
  };
  Scratch scratch;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    scratch.write("in.txt", bytes);
    for (const Layout* layout : {&upper_air(), &surface()}) {
      const Outcome expected = read_with_record_reader(scratch.path("in.txt"), *layout);
      EXPECT_EQ(read_with_tracer(scratch.path("in.txt"), *layout), expected);
    }
  }
}

// Lines of digits and blanks about as long as the layout, with now and then a byte that cuts a
// field or a record, so that clean lines (cut at fixed columns) and awkward ones mix.
std::string random_lines(std::mt19937& random, std::size_t columns) {
  const std::string plain = "0123456789     ";
  const std::string special = ",\r.-";
  std::uniform_int_distribution<std::size_t> pick_plain(0, plain.size() - 1);
  std::uniform_int_distribution<std::size_t> pick_special(0, special.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> length(columns - columns / 4, columns + 8);
  std::string bytes;
  for (int line = std::uniform_int_distribution<int>(0, 6)(random); line > 0; --line) {
    const bool awkward = percent(random) < 40;
    for (std::size_t k = length(random); k > 0; --k) {
      bytes += awkward && percent(random) < 2 ? special[pick_special(random)]
                                              : plain[pick_plain(random)];
    }
    if (percent(random) < 90) bytes += percent(random) < 20 ? "\r\n" : "\n";
  }
  return bytes;
}

TEST(RecordTracer, AgreesWithRecordReaderOnRandomBytes) {
  // Digits and blanks mostly, with the bytes that cut fields and records: a difference in where
  // a field or a record ends shows up as different values, counts or failures.
  const std::string alphabet = "0123456789          ..,,\r\n\n\n-";
  std::mt19937 random(20240611);
  Scratch scratch;
  for (int round = 0; round < 800; ++round) {
    const Layout& layout = round % 2 == 0 ? upper_air() : surface();
    std::string bytes;
    if (round % 4 < 2) {
      bytes = random_lines(random, round % 2 == 0 ? 55 : 339);
    } else {
      const auto length = std::uniform_int_distribution<int>(0, 900)(random);
      std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
      for (int k = 0; k < length; ++k) bytes += alphabet[pick(random)];
    }
    scratch.write("in.txt", bytes);
    const Outcome expected = read_with_record_reader(scratch.path("in.txt"), layout);
    ASSERT_EQ(read_with_tracer(scratch.path("in.txt"), layout), expected)
        << ::testing::PrintToString(bytes);
  }
}

TEST(RecordTracer, NamesTheLineWhereEachRecordBegins) {
  struct Case {
    std::string bytes;
    std::vector<std::int64_t> lines;
  };
  const Case cases[] = {
      {"1\n2\n3\n", {1, 2, 3}},
      {"1\r\n2\r\n", {1, 2}},
      {"1\n\n2", {1, 2, 3}},
      // A lone CR in the fields ends a record inside the line; the next one shares its line.
      {" 46692 20\r16010500\nnext\n", {1, 1, 2}},
      // A lone CR after the last field is passed over with the rest of the line.
      {" 46692 2016010500     850.0  1510   9.8   2.1 270   8.0 x\ry\nnext\n", {1, 2}},
  };
  Scratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    scratch.write("in.txt", c.bytes);
    std::vector<std::int64_t> lines;
    read_with_tracer(scratch.path("in.txt"), upper_air(), &lines);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(RecordTracer, KeepsTheRawTextOfEachField) {
  Scratch scratch;
  scratch.write("in.txt", " 46692 2016010500     850,0  1510\n");
  RecordTracer tracer(scratch.path("in.txt"));
  TracedRecord traced;
  ASSERT_TRUE(tracer.next(upper_air(), 11, traced));
  EXPECT_EQ(traced.field(0), " 46692");
  EXPECT_EQ(traced.field(1), "2016");
  EXPECT_EQ(traced.field(5), "  850");   // cut by the comma
  EXPECT_EQ(traced.field(6), "0  151");  // every later field starts one column early
  EXPECT_EQ(traced.field(10), "");       // beyond the line end
  EXPECT_FALSE(tracer.bytes_left());
  EXPECT_FALSE(tracer.next(upper_air(), 11, traced));
}

TEST(RecordTracer, TracesAFileItCannotOpenAsEmpty) {
  RecordTracer tracer("/nonexistent/korvadelin-qa/input");
  TracedRecord traced;
  EXPECT_FALSE(tracer.next(upper_air(), 11, traced));
  EXPECT_EQ(traced.line, 0);
  EXPECT_FALSE(tracer.bytes_left());
}

}  // namespace
}  // namespace korvadelin::qa
