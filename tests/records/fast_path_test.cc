// The fast paths of record reading and writing against the general walk. The same random files,
// with every awkward shape the reader accepts (commas, CR, short and empty lines, blank fields,
// signs, exponents, special words, inner blanks, bad bytes) must give the same values, bit for
// bit, the same records and the same failures; the same items must give the same bytes.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "records/field_output.h"
#include "records/layout.h"
#include "records/line_plan.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/failure.h"
#include "run/files.h"
#include "support/scratch.h"

namespace korvadelin {
namespace {

using testing::Scratch;

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine_() % n); }
  bool one_in(std::size_t n) { return below(n) == 0; }
  template <class T>
  const T& pick(const std::vector<T>& choices) {
    return choices[below(choices.size())];
  }

 private:
  std::mt19937_64 engine_;
};

// The kinds of the items that a walk over `count` items pairs with the layout's data steps.
std::vector<StepKind> item_kinds(const Layout& layout, std::size_t count) {
  struct Kinds {
    std::vector<StepKind> kinds;
    void skip(std::int32_t) {}
    void data(const Step& step, std::size_t) { kinds.push_back(step.kind); }
    void end_record() {}
  } visit;
  walk_layout(layout, count, visit);
  return visit.kinds;
}

// What an observer is shown, one line per field or record end, values exact.
struct ObservationLog final : ReadObserver {
  std::vector<std::string>& lines;
  explicit ObservationLog(std::vector<std::string>& out) : lines(out) {}
  void field(const FieldSeen& f) override {
    lines.push_back("field " + std::to_string(f.item) + " kind " +
                    std::to_string(static_cast<int>(f.kind)) + " line " + std::to_string(f.line) +
                    " at " + std::to_string(f.offset) + " [" + std::string(f.text) + "] " +
                    (f.failure.empty() ? std::to_string(f.integer) + " r" +
                                             std::to_string(std::bit_cast<std::uint32_t>(f.real))
                                       : std::string(f.failure)));
  }
  void record_end(const RecordSeen& r) override {
    lines.push_back("end line " + std::to_string(r.line) + " " + std::to_string(r.offset) + "-" +
                    std::to_string(r.end_offset));
  }
};

// Reads the whole file through `layout`; each record shows its values exactly (reals as their
// bits), and the last line says how the reading ended. With `observed`, an observer's lines
// come before each record's values. Items marked in `checked` are checked only and show "-".
std::vector<std::string> read_file_records(const std::string& path, const Layout& layout,
                                           std::size_t count, ReadPath read_path,
                                           bool observed = false,
                                           const std::vector<bool>& checked = {}) {
  const std::vector<StepKind> kinds = item_kinds(layout, count);
  std::deque<std::int32_t> integers;
  std::deque<float> reals;
  std::vector<InputItem> items;
  for (StepKind kind : kinds) {
    // A steps get an integer item, which a read rejects.
    if (items.size() < checked.size() && checked[items.size()]) {
      items.push_back(InputItem::checked_only());
    } else if (kind == StepKind::kReal) {
      items.emplace_back(reals.emplace_back(-1.0f));
    } else {
      items.emplace_back(integers.emplace_back(-1));
    }
  }
  std::vector<std::string> records;
  ObservationLog log(records);
  UnitFile file(kSurfaceInputUnit, path, true, {});
  RecordReader reader(file, read_path, observed ? &log : nullptr);
  try {
    while (reader.read_record(layout, items)) {
      std::string record = "values";
      for (const InputItem& item : items) {
        record += ' ';
        record += item.integer != nullptr ? std::to_string(*item.integer)
                  : item.real != nullptr
                      ? "r" + std::to_string(std::bit_cast<std::uint32_t>(*item.real))
                      : "-";
      }
      records.push_back(record);
    }
    records.push_back("end of file");
  } catch (const RunFailure& failure) {
    records.push_back(failure.location_line().substr(failure.location_line().find('(')) + " " +
                      failure.text());
  }
  file.finish();
  return records;
}

std::vector<std::string> without_observations(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (!line.starts_with("field ") && !line.starts_with("end line ")) kept.push_back(line);
  }
  return kept;
}

// Some items checked only: none, all, or each with even odds.
std::vector<bool> random_checks(Random& random, std::size_t count) {
  const std::size_t odds = random.below(3);
  std::vector<bool> checked(count);
  for (std::size_t k = 0; k < count; ++k) checked[k] = odds == 1 || (odds == 2 && random.one_in(2));
  return checked;
}

// `lines` with the values of the items marked in `checked` shown as a checked-only item shows them.
std::vector<std::string> hidden(const std::vector<std::string>& lines,
                                const std::vector<bool>& checked) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (!line.starts_with("values")) {
      out.push_back(line);
      continue;
    }
    std::string record = "values";
    std::size_t at = line.find(' ');
    for (std::size_t k = 0; at != std::string::npos; ++k) {
      const std::size_t next = line.find(' ', at + 1);
      record += k < checked.size() && checked[k] ? std::string(" -") : line.substr(at, next - at);
      at = next;
    }
    out.push_back(record);
  }
  return out;
}

// A number of the common shape, right-aligned in `width` columns when it fits.
std::string common_number(Random& random, std::size_t width, bool with_point) {
  std::string digits;
  const std::size_t count = 1 + random.below(std::min<std::size_t>(width, 8));
  for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + random.below(10));
  if (with_point && count >= 2 && !random.one_in(4)) {
    digits.insert(1 + random.below(count - 1), ".");
  }
  if (random.one_in(3)) digits.insert(0, "-");
  if (digits.size() > width) digits.erase(0, digits.size() - width);
  return std::string(width - digits.size(), ' ') + digits;
}

// Fields the general conversion accepts, though they are not of the common shape.
const std::vector<std::string> kAcceptedReals = {
    "",         "+12",  " 1 2", "1.5E2", "1.5e-1", "2D1",         "1-2",     "-",
    ".",        "-.",   "5.",   ".5",    "-.5",    "NaN",         "-Inf",    "nan(x)",
    "16777217", "1e39", "-0",   "12 ",   "+ 7",    "0.000000001", "99999999"};
const std::vector<std::string> kAcceptedIntegers = {"",    "+12", " 1 2",     "-0",
                                                    "12 ", "+ 7", "99999999", "-12345678"};
// Fields it rejects, under I or F.
const std::vector<std::string> kRejected = {"1E",       "1.2.3", "\t1",       "x",
                                            "\xC3\xA9", "+",     "2147483648"};
// Bytes that cut fields or lines, or are plain bytes in the wrong place.
const std::vector<std::string> kStops = {",", "\r", "\n", "\r\n", ",,", " ", "\t", "\xEF"};

// A number as the layout writes it: d fraction digits after the point of an F field, none in an
// I field, now and then with one byte changed to a blank, a sign, a point or another digit.
std::string shaped_number(Random& random, StepKind kind, std::size_t width, std::int32_t digits) {
  const std::size_t fraction =
      kind == StepKind::kReal && digits > 0 ? static_cast<std::size_t>(digits) : 0;
  std::string text;
  const std::size_t count = fraction + 1 + random.below(std::min<std::size_t>(width, 8));
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random.below(10));
  if (fraction > 0) text.insert(text.size() - fraction, ".");
  if (random.one_in(3)) text.insert(0, "-");
  if (text.size() > width) text.erase(0, text.size() - width);
  text.insert(0, width - text.size(), ' ');
  if (random.one_in(40)) text[random.below(width)] = " -.+7\t"[random.below(6)];
  return text;
}

std::string random_field(Random& random, StepKind kind, std::size_t width, std::int32_t digits) {
  std::string text;
  if (random.one_in(2)) {
    text = shaped_number(random, kind, width, digits);
  } else if (random.one_in(200)) {
    text = random.pick(kRejected);
  } else if (random.one_in(4)) {
    text = random.pick(kind == StepKind::kReal ? kAcceptedReals : kAcceptedIntegers);
    if (text.size() > width) text = common_number(random, width, kind == StepKind::kReal);
  } else {
    text = common_number(random, width, kind == StepKind::kReal);
  }
  if (random.one_in(40)) text.insert(random.below(text.size() + 1), random.pick(kStops));
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text.substr(0, width + (random.one_in(60) ? 1 : 0));  // now and then a byte too many
}

// One line for `layout`: fields at their columns, odd bytes in the skipped columns now and then,
// cut short, with junk after the fields, or ended by CR LF or a lone CR.
std::string random_line(Random& random, const Layout& layout) {
  if (random.one_in(40)) return "\n";
  std::string line;
  for (const Step& step : layout.steps) {
    if (step.kind == StepKind::kSkip) {
      for (std::int32_t i = 0; i < step.width; ++i) {
        line += random.one_in(30) ? random.pick(kStops) : std::string(1, "ab 9,"[random.below(5)]);
      }
    } else {
      const auto width = static_cast<std::size_t>(step.width < 0 ? 3 : step.width);
      line += random_field(random, step.kind, width, step.digits);
    }
  }
  // Cut short at a field's first column: a cut inside a field may leave it a bad value.
  if (random.one_in(15) && !layout.columns.empty()) {
    line.resize(static_cast<std::size_t>(random.pick(layout.columns).offset));
  }
  if (random.one_in(10)) line += random.one_in(2) ? "junk,\r\t" : "  ";
  if (random.one_in(15)) return line + "\r\n";
  if (random.one_in(30)) return line + "\r";
  return line + "\n";
}

struct ReadCase {
  const char* layout;
  std::size_t items;
};

const ReadCase kReadCases[] = {
    {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)", 11},
    {"(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)", 5},
    {"(7X, I4, 3I2, 5F7.1, F7.0, 40F7.1)", 50},
    {"(I2, 3X, F5.2, 2X)", 2},
    {"(F10.3, I9, 1X, F12.5, F1.0, I8)", 5},
    {"(2(I3, F4.1), 1X, F6.11)", 5},
    {"(I1, 2(1X, I1))", 5},  // runs out: every line takes the walk
    {"(I4, A3)", 2},         // an A item: both paths fail alike
    {"(I8, F8.6, 2X, F3.1, I1, F7.0)", 5},
    {"(61X, I5, F8.3, 60X, F4.1)", 3},  // fields across the 64-column words of a line check
};

// Many small files, so that a failure ends only one of them, and each file through both paths.
TEST(FastPath, ReadsRandomFilesLikeTheGeneralWalk) {
  Scratch scratch;
  Random random(7);
  int files = 0;
  std::size_t records = 0;
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.layout);
    const Layout layout = parse_layout(c.layout);
    for (int file = 0; file < 150; ++file) {
      // A new file each time: rewriting one file makes the file system flush it.
      const std::string name = "in" + std::to_string(++files) + ".txt";
      std::string bytes;
      const std::size_t lines = 1 + random.below(30);
      for (std::size_t n = 0; n < lines; ++n) bytes += random_line(random, layout);
      if (random.one_in(4) && bytes.back() == '\n') bytes.pop_back();  // no final LF
      scratch.write(name, bytes);
      SCOPED_TRACE(bytes);
      const std::string path = scratch.path(name);
      const std::vector<std::string> fast =
          read_file_records(path, layout, c.items, ReadPath::kFastWhenClean);
      ASSERT_EQ(fast, read_file_records(path, layout, c.items, ReadPath::kGeneralWalk));
      records += fast.size() - 1;
      // An observer sees the same on both paths, and changes nothing that is read.
      const std::vector<std::string> seen =
          read_file_records(path, layout, c.items, ReadPath::kFastWhenClean, true);
      ASSERT_EQ(seen, read_file_records(path, layout, c.items, ReadPath::kGeneralWalk, true));
      ASSERT_EQ(without_observations(seen), fast);
      // Checked-only items change nothing else that is read, nor any failure, on either path,
      // and an observer is still shown their values.
      const std::vector<bool> checked = random_checks(random, c.items);
      ASSERT_EQ(read_file_records(path, layout, c.items, ReadPath::kFastWhenClean, false, checked),
                hidden(fast, checked));
      ASSERT_EQ(read_file_records(path, layout, c.items, ReadPath::kGeneralWalk, false, checked),
                hidden(fast, checked));
      ASSERT_EQ(read_file_records(path, layout, c.items, ReadPath::kFastWhenClean, true, checked),
                hidden(seen, checked));
    }
  }
  // Most files are read well into their lines before a bad field, if any, ends them.
  EXPECT_GT(records, 5000u);
}

// The line check 32 bytes at a time, where the processor has it, against the 16-byte check: the
// same verdict on every line and the same digit values in every column of the line.
TEST(FastPath, WideLineCheckAgreesWithTheNarrowOne) {
  Random random(5);
  int accepted = 0;
  bool any_wide = false;
  for (const ReadCase& c : kReadCases) {
    const Layout layout = parse_layout(c.layout);
    if (layout.plan.length == 0) continue;
    any_wide = any_wide || layout.plan.wide;
    LinePlan narrow = layout.plan;
    narrow.wide = false;
    for (int n = 0; n < 2000; ++n) {
      std::string line = random_line(random, layout);
      SCOPED_TRACE(line);
      line.resize(layout.plan.length + kLineCheckOverread, '\n');
      LineDigits wide_digits;
      LineDigits narrow_digits;
      const bool fits = line_fits_plan(layout.plan, line.data(), wide_digits);
      ASSERT_EQ(fits, line_fits_plan(narrow, line.data(), narrow_digits));
      const std::size_t compared = kDigitsFront + layout.plan.length;
      ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(wide_digits.bytes), compared),
                std::string_view(reinterpret_cast<const char*>(narrow_digits.bytes), compared));
      accepted += fits ? 1 : 0;
    }
  }
  EXPECT_GT(accepted, 2000);
  if (!any_wide) GTEST_SKIP() << "this processor has no AVX2: only the 16-byte line check runs";
}

// Files larger than the read buffer, so that lines cross its end: fields of the common shape
// and accepted awkward ones, with CR LF and lone CR line ends and lines of every length.
TEST(FastPath, ReadsLinesAcrossTheBufferEndLikeTheGeneralWalk) {
  Scratch scratch;
  const std::string path = scratch.path("in.txt");
  Random random(11);
  for (const ReadCase& c : {kReadCases[0], kReadCases[2]}) {
    SCOPED_TRACE(c.layout);
    const Layout layout = parse_layout(c.layout);
    std::string bytes;
    while (bytes.size() < 3 * kReadBufferSize) {
      std::string line;
      for (const Column& column : layout.columns) {
        const auto width = static_cast<std::size_t>(column.width);
        line.resize(static_cast<std::size_t>(column.offset), ' ');
        line += random.one_in(20) ? std::string(width, ' ')
                                  : common_number(random, width, column.kind == StepKind::kReal);
      }
      if (random.one_in(8)) {
        // Cut at a field's first column: a sign cut from its digits would end the reading.
        line.resize(static_cast<std::size_t>(random.pick(layout.columns).offset));
      } else if (random.one_in(8)) {
        line += std::string(random.below(400), 'z');  // passed over
      }
      bytes += line + (random.one_in(10) ? "\r\n" : random.one_in(50) ? "\r" : "\n");
    }
    scratch.write("in.txt", bytes);
    const std::vector<std::string> fast =
        read_file_records(path, layout, c.items, ReadPath::kFastWhenClean);
    EXPECT_GT(fast.size(), 1000u) << fast.back();
    EXPECT_EQ(fast, read_file_records(path, layout, c.items, ReadPath::kGeneralWalk));
    const std::vector<std::string> seen =
        read_file_records(path, layout, c.items, ReadPath::kFastWhenClean, true);
    EXPECT_EQ(seen, read_file_records(path, layout, c.items, ReadPath::kGeneralWalk, true));
    EXPECT_EQ(without_observations(seen), fast);
    std::vector<bool> checked(c.items);
    for (std::size_t k = 1; k < c.items; k += 2) checked[k] = true;
    EXPECT_EQ(read_file_records(path, layout, c.items, ReadPath::kFastWhenClean, false, checked),
              hidden(fast, checked));
  }
}

// The fast conversion against an independent correctly rounded one: std::from_chars on the
// same digits with the implied point written as an exponent.
TEST(FastPath, CommonRealShapesAreCorrectlyRounded) {
  Scratch scratch;
  Random random(13);
  for (int width = 1; width <= 8; ++width) {
    for (int digits : {0, 1, 5}) {
      const std::string layout_text =
          "(F" + std::to_string(width) + "." + std::to_string(digits) + ")";
      SCOPED_TRACE(layout_text);
      std::vector<std::string> fields;
      std::string bytes;
      for (int n = 0; n < 2000; ++n) {
        fields.push_back(common_number(random, static_cast<std::size_t>(width), true));
        bytes += fields.back() + "\n";
      }
      const std::string name = layout_text + ".txt";
      scratch.write(name, bytes);
      UnitFile file(kSurfaceInputUnit, scratch.path(name), true, {});
      RecordReader reader(file);
      const Layout layout = parse_layout(layout_text);
      float value = 0.0f;
      const InputItem items[] = {value};
      for (const std::string& field : fields) {
        ASSERT_TRUE(reader.read_record(layout, items));
        std::string text(field.substr(field.find_first_not_of(' ')));
        const bool negative = text[0] == '-';
        if (negative) text.erase(0, 1);
        if (text.find('.') == std::string::npos) text += "e-" + std::to_string(digits);
        float expected = 0.0f;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        if (negative) expected = -expected;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(expected))
            << "'" << field << "'";
      }
      file.finish();
    }
  }
}

// The record as the general walk writes it: each field by its conversion, X skips before a
// field as blanks, then the line feed.
std::string general_record(const Layout& layout, const std::vector<OutputItem>& items) {
  struct Visitor {
    const std::vector<OutputItem>& items;
    std::string out;
    std::size_t pending = 0;
    void skip(std::int32_t count) { pending += static_cast<std::size_t>(count); }
    void data(const Step& step, std::size_t index) {
      out.append(pending, ' ');
      pending = 0;
      const OutputItem& item = items[index];
      if (step.kind == StepKind::kInteger)
        format_integer(out, item.integer, step.width, step.digits);
      if (step.kind == StepKind::kReal) format_fixed(out, item.real, step.width, step.digits);
      if (step.kind == StepKind::kText) format_text(out, item.text, step.width);
    }
    void end_record() {
      out += '\n';
      pending = 0;
    }
  } visit{items, {}};
  walk_layout(layout, items.size(), visit);
  return visit.out + "\n";
}

std::int32_t random_integer(Random& random) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  static const std::vector<std::int32_t> kEdges = {
      0,        1,        -1,        9,         -9,         10,      99,       100,
      9999,     -9999,    10000,     99999,     999999,     -999999, -1000000, 9999999,
      10000000, 99999999, -99999999, 100000000, -100000000, kMin,    kMax,     kMin + 1,
      999,      1000,     -10000,    -10,       -999,       9998,    -9998,    9990,
      -99999,   100000,   -100000,   10001,     -10001};
  if (random.one_in(3)) return random.pick(kEdges);
  const std::int64_t span = std::int64_t{1} << random.below(32);
  return static_cast<std::int32_t>(
      static_cast<std::int64_t>(random.below(static_cast<std::size_t>(2 * span))) - span);
}

TEST(FastPath, WritesRecordsLikeTheGeneralWalk) {
  const std::vector<const char*> layouts = {
      "( 3I7, 6X, A4, I7 )",
      "( 3I7, F7.2, A1, F6.2, A1, I6, I7 )",
      "( 7I7 )",
      "( I7, 10X, A4, 14X, i7, 5X, A2 )",
      "( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))",
      "( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )",
      "(I8, I9, I1, I3.3, I8.8, 2X, I2.0, I8.1, 3X)",
      "(A, I3, 2X, A2)",
      "(I1, 2(1X, I1))",
      "(I1.1, I4.4, 1X, I6.6, I8.8, I3.3, I5, I8)",
  };
  const std::vector<float> reals = {0.0f,
                                    -0.0f,
                                    24.995f,
                                    -0.004f,
                                    121.505f,
                                    9999.995f,
                                    1e30f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    -std::numeric_limits<float>::infinity()};
  const std::vector<std::string_view> texts = {"", "A", "ms", "NONE", "TOOLONG"};
  Random random(17);
  for (const char* text : layouts) {
    SCOPED_TRACE(text);
    const Layout layout = parse_layout(text);
    for (int n = 0; n < 3000; ++n) {
      const std::size_t count = random.below(layout.columns.size() + 3);
      std::vector<OutputItem> items;
      for (StepKind kind : item_kinds(layout, count)) {
        if (kind == StepKind::kInteger) items.emplace_back(random_integer(random));
        if (kind == StepKind::kReal) items.emplace_back(random.pick(reals));
        if (kind == StepKind::kText) items.emplace_back(random.pick(texts));
      }
      std::string out = "before|";
      format_record(layout, items, out);
      ASSERT_EQ(out, "before|" + general_record(layout, items));
    }
  }
}

}  // namespace
}  // namespace korvadelin
