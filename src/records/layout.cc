/*
 * Turns descriptor text into a flat list of steps and derives from it what the fast paths need.
 * The parser expands groups and repeat counts while it reads, and records where a walk restarts. A
 * second pass gives the data steps fixed offsets, and the line plan and the fixed-line tag are
 * then worked out from those columns. Text that breaks a rule ends in a throw, so no partly built
 * layout is returned.
 */
#include "records/layout.h"

#include <cctype>

#include "records/fixed_lines.h"
#include "records/word_bytes.h"
#include "run/failure.h"

namespace korvadelin {
namespace {

[[noreturn]] void fail_invalid() { fail(KORVADELIN_HERE, std::string(kInvalidLayoutText)); }

// Reads the descriptor text after blank and tab removal, letters in upper case.
class LayoutParser {
 public:
  // Blanks go even from inside numbers, so "1 0X" reads as 10X.
  explicit LayoutParser(std::string_view text) {
    text_.reserve(text.size());
    for (char c : text) {
      if (c == ' ' || c == '\t') continue;
      text_.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
  }

  // Works once per parser, because the finished layout is moved out at the end.
  Layout parse() {
    if (!take('(')) fail_invalid();
    struct Open {
      std::size_t start;
      std::int32_t repeat;
    };
    // One entry for each parenthesis still open: the index of the group's first step and its
    // repeat count. The outermost pair is the bottom entry, and closing it ends the loop.
    std::vector<Open> open;
    open.push_back({0, 1});
    bool element_done = false;  // an element ended and no comma followed yet
    bool after_comma = false;
    while (!open.empty()) {
      if (at_ >= text_.size()) fail_invalid();
      char c = text_[at_];
      if (c == ')') {
        if (after_comma) fail_invalid();
        ++at_;
        Open group = open.back();
        open.pop_back();
        repeat_tail(group.start, group.repeat);
        // One entry left means the closed group stood directly inside the outermost parentheses. A
        // later such group overwrites the index, so the last one wins: in "(1X, 4I2.2, 4(1X,I5),
        // 6(1X,I5))" restart ends at 1 + 4 + 8 = 13.
        if (open.size() == 1) layout_.restart = group.start;
        element_done = true;
        after_comma = false;
        continue;
      }
      if (c == ',') {
        // Rejects a leading or doubled comma. Nothing demands a comma between elements, so
        // "(I2I3)" parses like "(I2,I3)".
        if (!element_done) fail_invalid();
        ++at_;
        element_done = false;
        after_comma = true;
        continue;
      }
      std::int32_t repeat = 1;
      bool has_repeat = number(repeat);
      if (at_ >= text_.size()) fail_invalid();
      c = text_[at_++];
      if (c == '(') {
        if (has_repeat && repeat < 1) fail_invalid();
        open.push_back({layout_.steps.size(), repeat});
        element_done = false;
        after_comma = false;
        continue;
      }
      descriptor(c, has_repeat, repeat);
      element_done = true;
      after_comma = false;
    }
    const auto& steps = layout_.steps;
    // The walk relies on this flag: resuming in a tail of X steps alone would never reach a data
    // step and would loop forever.
    for (std::size_t i = layout_.restart; i < steps.size(); ++i) {
      if (steps[i].kind != StepKind::kSkip) layout_.restart_has_data = true;
    }
    return std::move(layout_);
  }

 private:
  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // A run of digits, taken whole. Returns false when no digit stands here.
  bool number(std::int32_t& value) {
    std::size_t begin = at_;
    std::int64_t v = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      v = v * 10 + (text_[at_] - '0');
      // Tested after each digit, so v never passes 99999 and cannot overflow, however long the run
      // of digits is.
      if (v > kLayoutNumberBound) fail_invalid();
      ++at_;
    }
    if (at_ == begin) return false;
    value = static_cast<std::int32_t>(v);
    return true;
  }

  std::int32_t required_number(std::int32_t minimum) {
    std::int32_t value = 0;
    if (!number(value) || value < minimum) fail_invalid();
    return value;
  }

  void descriptor(char letter, bool has_repeat, std::int32_t repeat) {
    if (has_repeat && repeat < 1) fail_invalid();
    Step step{StepKind::kSkip, 0, -1};
    switch (letter) {
      case 'X':
        // The number before X is its count, not a repeat count.
        if (!has_repeat) fail_invalid();
        // 3X becomes one step of width 3, not three steps.
        add({StepKind::kSkip, repeat, -1}, 1);
        return;
      case 'I':
        step = {StepKind::kInteger, required_number(1), -1};
        if (take('.')) {
          step.digits = required_number(0);
          if (step.digits > step.width) fail_invalid();
        }
        break;
      case 'F':
        step = {StepKind::kReal, required_number(1), 0};
        if (!take('.')) fail_invalid();
        step.digits = required_number(0);
        break;
      case 'A': {
        std::int32_t width = -1;
        // Without digits, number leaves width at -1, the mark of a plain A; a written 0 is
        // refused.
        if (number(width) && width < 1) fail_invalid();
        step = {StepKind::kText, width, -1};
        break;
      }
      default:
        fail_invalid();
    }
    add(step, repeat);
  }

  void add(Step step, std::int32_t repeat) {
    auto& steps = layout_.steps;
    if (steps.size() + static_cast<std::size_t>(repeat) > kLayoutStepBound) fail_invalid();
    steps.insert(steps.end(), static_cast<std::size_t>(repeat), step);
  }

  // Repeats the steps of a just-closed group so that it stands `repeat` times in all.
  void repeat_tail(std::size_t start, std::int32_t repeat) {
    // Dividing the room left by the group's length checks the bound before anything is copied; an
    // empty group skips the division by zero. For 6(1X,I5) the length is 2 and five more copies
    // add 10 steps.
    auto& steps = layout_.steps;
    std::size_t length = steps.size() - start;
    if (length != 0 &&
        static_cast<std::size_t>(repeat - 1) > (kLayoutStepBound - steps.size()) / length) {
      fail_invalid();
    }
    for (std::int32_t copy = 1; copy < repeat; ++copy) {
      for (std::size_t i = 0; i < length; ++i) steps.push_back(steps[start + i]);
    }
  }

  std::string text_;
  std::size_t at_ = 0;
  Layout layout_;
};

// A data step at `at`, with what writing it as one word needs.
Column placed_column(const Step& step, std::int32_t at) {
  Column column{step.kind, step.width, step.digits, at, 0};
  if (step.kind != StepKind::kInteger || step.width > kWordWidth) return column;
  if (step.digits < 0 && step.width >= kPlainTextWidth) column.texts = IntegerTexts::kPlain;
  if (step.digits == step.width) column.texts = IntegerTexts::kPadded;
  for (std::int32_t byte = step.width; byte < kWordWidth; ++byte) {
    // Byte n of the word is bits 8n and up, so an I5 field gets blanks in bytes 5, 6 and 7, and
    // its own five bytes stay zero to be combined with the digits.
    column.blanks_after |= std::uint64_t{' '} << (8 * byte);
  }
  return column;
}

// Places the data steps of the first pass at their columns.
void place_columns(Layout& layout) {
  // For "(7X, I4, 3I2)" leading_skip is 7 and the offsets are 7, 11, 13 and 15.
  layout.columns.clear();
  layout.leading_skip = 0;
  // The step bounds keep every offset far below 2^31: 4096 steps of at most 9999 columns.
  std::int32_t at = 0;
  for (const Step& step : layout.steps) {
    if (step.kind == StepKind::kSkip) {
      // Adjacent X steps add up in the same count, either before the first field or after the
      // latest one.
      std::int32_t& run =
          layout.columns.empty() ? layout.leading_skip : layout.columns.back().skip_after;
      run += step.width;
      at += step.width;
      continue;
    }
    if (step.width < 0) break;  // a plain A: later columns depend on its value
    layout.columns.push_back(placed_column(step, at));
    at += step.width;
  }
}

}  // namespace

// The columns must be placed first, since both the plan and the fixed-line tag are computed from
// them.
Layout parse_layout(std::string_view text) {
  Layout layout = LayoutParser(text).parse();
  place_columns(layout);
  layout.plan = plan_line(layout.columns);
  layout.fixed = fixed_line_of(layout.columns);
  return layout;
}

void fail_no_data_descriptor() { fail(KORVADELIN_HERE, std::string(kNoDataDescriptorText)); }

// Shows groups already expanded: "(2(1X,I5.5))" gives "1X I5.5 1X I5.5 | restart 0".
std::string Layout::dump() const {
  std::string out;
  for (const Step& step : steps) {
    if (!out.empty()) out += ' ';
    switch (step.kind) {
      case StepKind::kSkip:
        out.append(std::to_string(step.width)).append("X");
        break;
      case StepKind::kInteger:
        out.append("I").append(std::to_string(step.width));
        if (step.digits >= 0) out.append(".").append(std::to_string(step.digits));
        break;
      case StepKind::kReal:
        out.append("F").append(std::to_string(step.width));
        out.append(".").append(std::to_string(step.digits));
        break;
      case StepKind::kText:
        out.append("A");
        if (step.width >= 0) out.append(std::to_string(step.width));
        break;
    }
  }
  out.append(" | restart ").append(std::to_string(restart));
  return out;
}

const SystemLayouts& system_layouts() {
  // Built on the first call, which C++ makes thread-safe for a local static. The initialisers are
  // positional and must keep the member order of SystemLayouts.
  static const SystemLayouts layouts{
      parse_layout("(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)"),
      parse_layout("(7X, I4, 3I2, 5F7.1, F7.0, 40F7.1)"),
      parse_layout("( 3I7, 6X, A4, I7 )"),
      parse_layout("( 3I7, F7.2, A1, F6.2, A1, I6, I7 )"),
      parse_layout("( 7I7 )"),
      parse_layout("( I7, 10X, A4, 14X, i7, 5X, A2 )"),
      parse_layout("( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))"),
      parse_layout("( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )"),
  };
  return layouts;
}

}  // namespace korvadelin
