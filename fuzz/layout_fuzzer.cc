// Fuzz target for layout descriptors: arbitrary text through parse_layout, the walk, a record
// write and record reads. The input is an item count (first byte), the descriptor text (up to the
// first zero byte) and the bytes of an input file (the rest). Checked besides not crashing:
// - parsing either gives a layout whose steps keep their bounds or fails with its one text;
// - the walk hands out every item once and in order, to a descriptor of the step sequence, and
//   fails only when the items outrun a layout that has no data descriptor to go back to;
// - a record write makes lines exactly as long as the walk's fields and the skips before them;
// - reading the file through the layout ends, each record read taking at least one byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "records/field_input.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin::fuzz {
namespace {

// Records whose fields add up to more than this are not written (a layout may ask for 40 MB).
constexpr std::size_t kLongestRecordWritten = 1 << 20;

const char kTextItem[] = "abcde";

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

// Follows the walk, recording the step of every item and the length each output line must have.
struct LineModel {
  std::vector<StepKind> item_kinds;
  std::vector<std::size_t> line_lengths{0};
  std::size_t pending_skip = 0;
  std::size_t total = 0;

  void skip(std::int32_t count) {
    check(count >= 1, "skip count");
    pending_skip += static_cast<std::size_t>(count);
  }
  void data(const Step& step, std::size_t index) {
    check(index == item_kinds.size(), "items in order");
    check(step.kind != StepKind::kSkip, "an item on a data descriptor");
    item_kinds.push_back(step.kind);
    const std::size_t width =
        step.width < 0 ? sizeof kTextItem - 1 : static_cast<std::size_t>(step.width);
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

std::vector<OutputItem> output_items(const std::vector<StepKind>& kinds, std::uint8_t seed) {
  std::vector<OutputItem> items;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const auto n = static_cast<std::int32_t>((seed + i) * 2654435761u);
    switch (kinds[i]) {
      case StepKind::kInteger:
        items.emplace_back(n);
        break;
      case StepKind::kReal:
        items.emplace_back(static_cast<float>(n) / 1024.0f);
        break;
      default:
        items.emplace_back(std::string_view(kTextItem));
        break;
    }
  }
  return items;
}

void check_write(const Layout& layout, const LineModel& model, std::uint8_t seed) {
  if (model.total > kLongestRecordWritten) return;
  const std::vector<OutputItem> items = output_items(model.item_kinds, seed);
  std::string out;
  format_record(layout, items, out);
  std::size_t at = 0;
  for (std::size_t length : model.line_lengths) {
    check(at + length < out.size() && out[at + length] == '\n', "written line length");
    at += length + 1;
  }
  check(at == out.size(), "nothing after the last line");
}

// Reads the whole file through the layout; A items get an integer item, which a read rejects.
void check_read(const Layout& layout, const std::vector<StepKind>& kinds, std::string_view bytes) {
  const std::string path = scratch_directory() + "/layout-input";
  write_file(path, bytes);
  UnitFile file(kUpperAirInputUnit, path, true, {});
  RecordReader reader(file);
  std::vector<std::int32_t> integers(kinds.size());
  std::vector<float> reals(kinds.size());
  std::vector<InputItem> items;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == StepKind::kReal) {
      items.emplace_back(reals[i]);
    } else {
      items.emplace_back(integers[i]);
    }
  }
  try {
    std::size_t records = 0;
    while (reader.read_record(layout, items)) {
      ++records;
      check(records <= bytes.size(), "every record read takes a byte");
    }
  } catch (const RunFailure& failure) {
    const std::string& text = failure.text();
    check(text == kBadIntegerText || text == kIntegerOverflowText || text == kBadRealText ||
              text == kItemMismatchText,
          "read failure text");
    check(failure.unit() == kUpperAirInputUnit && failure.unit_state() == UnitState::kOpen,
          "read failure names the unit");
  }
  file.finish();
}

}  // namespace
}  // namespace korvadelin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvadelin;
  using namespace korvadelin::fuzz;
  if (size == 0) return 0;
  const std::size_t item_count = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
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

  LineModel model;
  const bool runs_out = item_count > data_step_count(layout) && !layout.restart_has_data;
  try {
    walk_layout(layout, item_count, model);
    check(!runs_out, "the walk fails when the items outrun the layout");
  } catch (const RunFailure& failure) {
    check(runs_out && failure.text() == kNoDataDescriptorText, "walk failure");
    return 0;
  }
  check(model.item_kinds.size() == item_count, "every item taken");
  check_write(layout, model, data[0]);
  check_read(layout, model.item_kinds, file_bytes);
  return 0;
}
