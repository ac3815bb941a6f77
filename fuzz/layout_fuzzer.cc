// Fuzz target for layout descriptors: arbitrary text through parse_layout, the walk, record
// writes and record reads. The input is an item count (first byte), the descriptor text (up to the
// first zero byte) and the bytes of an input file (the rest); the output item values come from a
// generator seeded with the whole input. Checked besides not crashing:
// - parsing either gives a layout whose steps keep their bounds or fails with its one text;
// - the walk hands out every item once and in order, to a descriptor of the step sequence, and
//   fails only when the items outrun a layout that has no data descriptor to go back to;
// - a record write makes lines exactly as long as the walk's fields and the skips before them,
//   the same bytes whether the fixed-column path or the general walk writes them, and the same
//   bytes again when written in place to an output file;
// - reading the file through the layout ends, each record read taking at least one byte, and
//   gives the same values and the same end whether clean lines take the fixed-column path or
//   every line takes the general walk; with some items checked only, the other items get the
//   same values and the reading the same end on both paths, and an observer sees the same;
// - the 32-byte line check gives every line the verdict and digit values of the 16-byte one;
// - a real field of up to 3 fraction digits, which has its own conversion, holds the digits of the
//   general one (std::to_chars of the widened value) with its sign.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "records/field_input.h"
#include "records/field_output.h"
#include "records/layout.h"
#include "records/line_plan.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin::fuzz {
namespace {

// Records whose fields add up to more than this are not written (a layout may ask for 40 MB).
constexpr std::size_t kLongestRecordWritten = 1 << 20;

constexpr std::string_view kTexts[] = {"", "N", "ms", "NONE", "JAN ", "abcdefgh"};

// splitmix64: item values that reach every digit count, sign and special real.
class Generator {
 public:
  explicit Generator(std::string_view seed) {
    for (char c : seed) state_ = (state_ ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  }
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::int32_t integer() {
    const std::uint64_t r = next();
    switch (r % 64) {
      case 0:
        return INT32_MIN;
      case 1:
        return INT32_MAX;
      case 2:
        return 0;
      default:
        break;
    }
    std::uint64_t limit = 1;
    for (std::uint64_t digits = (r >> 8) % 11; digits > 0; --digits) limit *= 10;
    const auto magnitude = static_cast<std::int64_t>(next() % limit % 2147483648u);
    return static_cast<std::int32_t>((r & 0x10000) != 0 ? -magnitude : magnitude);
  }
  float real() {
    const std::uint64_t r = next();
    if (r % 4 == 0) return std::bit_cast<float>(static_cast<std::uint32_t>(r >> 32));
    float divisor = 1.0f;
    for (std::uint64_t k = (r >> 8) % 7; k > 0; --k) divisor *= 10.0f;
    return static_cast<float>(integer() % 1'000'000'000) / divisor;
  }
  std::string_view text() { return kTexts[next() % std::size(kTexts)]; }

 private:
  std::uint64_t state_ = 0xCBF29CE484222325u;
};

void check_steps(const Layout& layout) {
  check(layout.steps.size() <= kLayoutStepBound, "step bound");
  check(layout.restart <= layout.steps.size(), "restart within the steps");
  bool has_data = false;
  for (std::size_t i = 0; i < layout.steps.size(); ++i) {
    const Step& step = layout.steps[i];
    check(step.width <= kLayoutNumberBound && step.digits <= kLayoutNumberBound, "number bound");
    switch (step.kind) {
      case StepKind::kSkip:
        check(step.width >= 1, "X count");
        break;
      case StepKind::kInteger:
        check(step.width >= 1 && step.digits >= -1 && step.digits <= step.width, "I w.m");
        break;
      case StepKind::kReal:
        check(step.width >= 1 && step.digits >= 0, "F w.d");
        break;
      case StepKind::kText:
        check(step.width == -1 || step.width >= 1, "A w");
        break;
    }
    if (i >= layout.restart && step.kind != StepKind::kSkip) has_data = true;
  }
  check(has_data == layout.restart_has_data, "restart_has_data");
}

// The same layout without its compiled columns: its reads and writes take the general walk.
Layout general_walk_only(const Layout& layout) {
  Layout general = layout;
  general.columns.clear();
  general.leading_skip = 0;
  return general;
}

// Follows the walk, recording the kind of every item.
struct KindRecorder {
  std::vector<StepKind> kinds;

  void skip(std::int32_t count) { check(count >= 1, "skip count"); }
  void data(const Step& step, std::size_t index) {
    check(index == kinds.size(), "items in order");
    check(step.kind != StepKind::kSkip, "an item on a data descriptor");
    kinds.push_back(step.kind);
  }
  void end_record() {}
};

// Follows the walk again, with the items, adding up the length each output line must have.
struct LineModel {
  const std::vector<OutputItem>& items;
  std::vector<std::size_t> line_lengths{0};
  std::size_t pending_skip = 0;
  std::size_t total = 0;

  void skip(std::int32_t count) { pending_skip += static_cast<std::size_t>(count); }
  void data(const Step& step, std::size_t index) {
    const std::size_t width =
        step.width < 0 ? items[index].text.size() : static_cast<std::size_t>(step.width);
    line_lengths.back() += pending_skip + width;
    total += pending_skip + width;
    pending_skip = 0;
  }
  void end_record() {
    line_lengths.push_back(0);
    pending_skip = 0;
  }
};

std::size_t data_step_count(const Layout& layout) {
  std::size_t count = 0;
  for (const Step& step : layout.steps) count += step.kind != StepKind::kSkip ? 1 : 0;
  return count;
}

std::vector<OutputItem> output_items(const std::vector<StepKind>& kinds, Generator& generator) {
  std::vector<OutputItem> items;
  for (StepKind kind : kinds) {
    switch (kind) {
      case StepKind::kInteger:
        items.emplace_back(generator.integer());
        break;
      case StepKind::kReal:
        items.emplace_back(generator.real());
        break;
      default:
        items.emplace_back(generator.text());
        break;
    }
  }
  return items;
}

void check_write(const Layout& layout, const std::vector<OutputItem>& items) {
  LineModel model{items};
  walk_layout(layout, items.size(), model);
  if (model.total > kLongestRecordWritten) return;
  std::string out = "before|";
  format_record(layout, items, out);
  check(out.rfind("before|", 0) == 0, "a record write appends");
  out.erase(0, 7);
  std::size_t at = 0;
  for (std::size_t length : model.line_lengths) {
    check(at + length < out.size() && out[at + length] == '\n', "written line length");
    at += length + 1;
  }
  check(at == out.size(), "nothing after the last line");

  std::string general;
  format_record(general_walk_only(layout), items, general);
  check(general == out, "fixed-column write equals the general walk");

  // The same items with the last of another kind: a record that fails at its last field, which
  // must leave nothing of itself in the unit's buffer.
  std::vector<OutputItem> failing = items;
  if (!failing.empty()) {
    failing.back() = failing.back().kind == StepKind::kInteger ? OutputItem("x") : OutputItem(0);
  }
  const auto write_twice = [&](UnitFile& file) {
    write_record(file, layout, items);
    if (!failing.empty()) {
      bool failed = false;
      try {
        write_record(file, layout, failing);
      } catch (const RunFailure&) {
        failed = true;
      }
      check(failed, "an item of the wrong kind fails");
    }
    write_record(file, layout, items);
    file.finish();
  };

  const ScratchDirectory scratch;
  const std::string path = scratch.path("layout-output");
  {
    UnitFile file(kUpperAirOutputUnit, path, false, {});
    write_twice(file);
  }
  check(read_file(path) == out + out, "records written in place to a file");

  std::string memory;
  UnitFile memory_file(kUpperAirOutputUnit,
                       MemoryFile{{}, [&memory](std::string_view bytes) { memory += bytes; }});
  write_twice(memory_file);
  check(memory == out + out, "records written in place to memory");
}

// The values of every record read, then how the reading ended; with an observer, what it saw.
struct ReadTrace {
  std::vector<std::uint32_t> values;
  std::string end;
  std::vector<std::string> seen;
};

// Writes down every field and record end a reader shows, and checks what must hold of each.
struct SeenTrace final : ReadObserver {
  std::vector<std::string>& seen;
  std::size_t file_size;
  explicit SeenTrace(std::vector<std::string>& out, std::size_t size)
      : seen(out), file_size(size) {}
  void field(const FieldSeen& f) override {
    check(f.offset >= 0 && static_cast<std::size_t>(f.offset) + f.text.size() <= file_size,
          "an observed field lies in the file");
    check(f.line >= 1, "observed lines count from 1");
    seen.push_back(
        std::to_string(f.item) + " " + std::to_string(f.line) + " " + std::to_string(f.offset) +
        " " + std::string(f.text) + " " + std::to_string(f.integer) + " " +
        std::to_string(std::bit_cast<std::uint32_t>(f.real)) + " " + std::string(f.failure));
  }
  void record_end(const RecordSeen& r) override {
    check(r.offset < r.end_offset && static_cast<std::size_t>(r.end_offset) <= file_size,
          "an observed record takes bytes of the file");
    seen.push_back("end " + std::to_string(r.line) + " " + std::to_string(r.offset) + " " +
                   std::to_string(r.end_offset));
  }
};

// Reads the whole file through the layout; A items get an integer item, which a read rejects.
// Items marked in `checked` are checked only, and their values are left out of the trace.
ReadTrace read_all(const std::string& path, const Layout& layout,
                   const std::vector<StepKind>& kinds, ReadPath read_path, bool observed,
                   const std::vector<bool>& checked) {
  ReadTrace trace;
  const std::size_t size = read_file(path).size();
  SeenTrace observer(trace.seen, size);
  UnitFile file(kUpperAirInputUnit, path, true, {});
  RecordReader reader(file, read_path, observed ? &observer : nullptr);
  std::vector<std::int32_t> integers(kinds.size());
  std::vector<float> reals(kinds.size());
  std::vector<InputItem> items;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (checked[i]) {
      items.push_back(InputItem::checked_only());
    } else if (kinds[i] == StepKind::kReal) {
      items.emplace_back(reals[i]);
    } else {
      items.emplace_back(integers[i]);
    }
  }
  try {
    std::size_t records = 0;
    while (reader.read_record(layout, items)) {
      check(++records <= size, "every record read takes a byte");
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (checked[i]) continue;
        trace.values.push_back(kinds[i] == StepKind::kReal
                                   ? std::bit_cast<std::uint32_t>(reals[i])
                                   : static_cast<std::uint32_t>(integers[i]));
      }
    }
    trace.end = "end of file";
  } catch (const RunFailure& failure) {
    const std::string& text = failure.text();
    check(text == kBadIntegerText || text == kIntegerOverflowText || text == kBadRealText ||
              text == kItemMismatchText,
          "read failure text");
    check(failure.unit() == kUpperAirInputUnit && failure.unit_state() == UnitState::kOpen,
          "read failure names the unit");
    trace.end = text;
  }
  file.finish();
  return trace;
}

// The 32-byte line check against the 16-byte one on each line of `bytes`: the same verdict and the
// same digit values in the line's columns.
void check_line_checks(const Layout& layout, std::string_view bytes) {
  if (layout.plan.length == 0) return;
  LinePlan narrow = layout.plan;
  narrow.wide = false;
  std::string line;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    line.assign(bytes.substr(0, std::min(end, layout.plan.length)));
    line.resize(layout.plan.length + kLineCheckOverread, '\n');
    LineDigits wide_digits;
    LineDigits narrow_digits;
    const bool fits = line_fits_plan(layout.plan, line.data(), wide_digits);
    check(fits == line_fits_plan(narrow, line.data(), narrow_digits),
          "both line checks give the same verdict");
    const std::size_t compared = kDigitsFront + layout.plan.length;
    check(std::memcmp(wide_digits.bytes, narrow_digits.bytes, compared) == 0,
          "both line checks leave the same digit values");
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
}

// The values of a trace of every item, without those of the items marked in `checked`.
std::vector<std::uint32_t> kept_values(const std::vector<std::uint32_t>& values,
                                       const std::vector<bool>& checked) {
  std::vector<std::uint32_t> kept;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!checked[i % checked.size()]) kept.push_back(values[i]);
  }
  return kept;
}

void check_read(const Layout& layout, const std::vector<StepKind>& kinds,
                const std::vector<bool>& checked, std::string_view bytes) {
  check_line_checks(layout, bytes);
  const ScratchDirectory scratch;
  const std::string path = scratch.path("layout-input");
  write_file(path, bytes);
  const std::vector<bool> all_kept(kinds.size());
  const ReadTrace fast = read_all(path, layout, kinds, ReadPath::kFastWhenClean, false, all_kept);
  const ReadTrace general = read_all(path, layout, kinds, ReadPath::kGeneralWalk, false, all_kept);
  check(fast.values == general.values && fast.end == general.end,
        "fixed-column read equals the general walk");
  // The 16-byte line check reads alike where the 32-byte one was chosen.
  Layout narrow = layout;
  narrow.plan.wide = false;
  const ReadTrace fast_narrow =
      read_all(path, narrow, kinds, ReadPath::kFastWhenClean, false, all_kept);
  check(fast_narrow.values == fast.values && fast_narrow.end == fast.end,
        "the 16-byte line check reads like the 32-byte one");
  // An observer sees the same on both paths and changes nothing that is read.
  const ReadTrace fast_seen =
      read_all(path, layout, kinds, ReadPath::kFastWhenClean, true, all_kept);
  const ReadTrace general_seen =
      read_all(path, layout, kinds, ReadPath::kGeneralWalk, true, all_kept);
  check(fast_seen.seen == general_seen.seen, "observed fields equal on both paths");
  check(fast_seen.values == fast.values && fast_seen.end == fast.end,
        "an observer changes nothing that is read");
  if (kinds.empty()) return;
  // Checked-only items leave the other values and the end as they were, on both paths.
  const std::vector<std::uint32_t> kept = kept_values(general.values, checked);
  for (const ReadPath read_path : {ReadPath::kFastWhenClean, ReadPath::kGeneralWalk}) {
    const ReadTrace partial = read_all(path, layout, kinds, read_path, false, checked);
    check(partial.values == kept && partial.end == general.end,
          "checked-only items change nothing else that is read");
  }
  const ReadTrace partial_seen =
      read_all(path, layout, kinds, ReadPath::kFastWhenClean, true, checked);
  check(partial_seen.seen == general_seen.seen, "checked-only items are shown to an observer");
}

// Fixed-point fields of 0 to 3 fraction digits, wide enough for every float, against the general
// conversion of the widened value.
void check_short_fixed(Generator& generator) {
  constexpr int kWidth = 60;  // a float's 39 integer digits, the point, 3 digits and the sign fit
  for (int n = 0; n < 4; ++n) {
    const float value = generator.real();
    if (!std::isfinite(value)) continue;
    for (int digits = 0; digits <= 3; ++digits) {
      char buffer[64];
      const char* end =
          std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                        std::chars_format::fixed, digits)
              .ptr;
      std::string expected = (std::signbit(value) ? "-" : "") +
                             std::string(buffer, static_cast<std::size_t>(end - buffer));
      if (digits == 0) expected += '.';
      expected.insert(0, static_cast<std::size_t>(kWidth) - expected.size(), ' ');
      std::string field;
      format_fixed(field, value, kWidth, digits);
      check(field == expected, "a short fixed-point field holds the general conversion's digits");
    }
  }
}

}  // namespace
}  // namespace korvadelin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvadelin;
  using namespace korvadelin::fuzz;
  if (size == 0) return 0;
  const std::size_t item_count = data[0];
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view rest = input.substr(1);
  const std::size_t zero = rest.find('\0');
  const std::string_view text = rest.substr(0, zero);
  const std::string_view file_bytes =
      zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);

  Layout layout;
  try {
    layout = parse_layout(text);
  } catch (const RunFailure& failure) {
    check(failure.text() == kInvalidLayoutText, "parse failure text");
    return 0;
  }
  check_steps(layout);
  check(!layout.dump().empty(), "dump");

  KindRecorder recorder;
  const bool runs_out = item_count > data_step_count(layout) && !layout.restart_has_data;
  try {
    walk_layout(layout, item_count, recorder);
    check(!runs_out, "the walk fails when the items outrun the layout");
  } catch (const RunFailure& failure) {
    check(runs_out && failure.text() == kNoDataDescriptorText, "walk failure");
    return 0;
  }
  check(recorder.kinds.size() == item_count, "every item taken");
  Generator generator(input);
  check_short_fixed(generator);
  check_write(layout, output_items(recorder.kinds, generator));
  // Each item checked only with even odds, or all of them for one input in four.
  const bool all_checked = generator.next() % 4 == 0;
  std::vector<bool> checked(recorder.kinds.size());
  for (std::size_t i = 0; i < checked.size(); ++i)
    checked[i] = all_checked || generator.next() % 2 == 0;
  check_read(layout, recorder.kinds, checked, file_bytes);
  return 0;
}
