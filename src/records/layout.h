// Layout descriptors: the text that defines the fields of one record, such as
// "(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)", parsed once into the flat descriptor
// sequence that reading and writing both walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/line_plan.h"

namespace korvadelin {

// Whether reading and writing take their fixed-column fast paths. The benchmark's reference build
// turns them off, so that its output shows what the general walk alone gives.
#ifdef KORVADELIN_GENERAL_PATHS_ONLY
inline constexpr bool kFastPathBuilt = false;
#else
inline constexpr bool kFastPathBuilt = true;
#endif

enum class StepKind : std::uint8_t { kInteger, kReal, kText, kSkip };
enum class FixedLine : std::uint8_t;  // records/fixed_lines.h

// One element of the expanded descriptor sequence. `width` is w for I, F and A (-1 for a plain
// A), and the count n for X. `digits` is m for Iw.m (-1 without), d for Fw.d, unused otherwise.
struct Step {
  StepKind kind;
  std::int32_t width;
  std::int32_t digits;
};

// Which ready-made texts of values below 10^4 suit an I field: the plain texts suit Iw for w
// from 5 to 8, the zero-padded ones Iw.w for w up to 8.
enum class IntegerTexts : std::uint8_t { kNone, kPlain, kPadded };
inline constexpr std::int32_t kPlainTextWidth = 5;  // "-9999"

// A data step of the first pass through the descriptor sequence, placed at the columns it covers
// when no field is cut short: the compiled form that the fast paths of reading and writing use.
struct Column {
  StepKind kind;
  std::int32_t width;
  std::int32_t digits;      // as in Step
  std::int32_t offset;      // columns before the field
  std::int32_t skip_after;  // X columns between the field and the next data step or the end
  // For writing an I field of at most 8 columns as one word: which ready-made texts suit it, and
  // the blanks for the word's bytes after the field.
  IntegerTexts texts = IntegerTexts::kNone;
  std::uint64_t blanks_after = 0;
};

struct Layout {
  std::vector<Step> steps;  // groups and repeat counts expanded
  // Where the walk resumes when the sequence runs out while items remain: the first step of the
  // last group directly inside the outermost parentheses, or 0 when there is none.
  std::size_t restart = 0;
  bool restart_has_data = false;  // whether steps[restart..] holds a data descriptor

  // Filled by parse_layout from `steps`: the data steps of the first pass, up to the end of the
  // sequence or the first plain A (whose width is its value's), at their fixed columns. A layout
  // built by hand has none, and its reads and writes all take the general walk.
  std::vector<Column> columns;
  std::int32_t leading_skip = 0;  // X columns before the first data step
  // The whole-line check and conversion of a clean line, when every column holds a short number.
  LinePlan plan;
  // Which of the system's fixed lines the columns are, if any (0: none): their reads and writes
  // are compiled for those columns.
  FixedLine fixed{};

  // One-line text form, such as "I6 1X I4 I2 I2 I2 3X F7.1 ... | restart 0".
  std::string dump() const;
};

// Bounds that keep a parsed layout small; the system's layouts are far below them.
inline constexpr std::int32_t kLayoutNumberBound = 9999;  // any w, d, m, r or n
inline constexpr std::size_t kLayoutStepBound = 4096;     // expanded steps

inline constexpr std::string_view kInvalidLayoutText = "Invalid layout descriptor";
inline constexpr std::string_view kItemMismatchText = "Item does not match its data descriptor";
inline constexpr std::string_view kNoDataDescriptorText =
    "Layout descriptor has no data descriptor for the remaining items";

// Parses a layout descriptor, with its columns. Throws RunFailure with kInvalidLayoutText for any
// other text.
Layout parse_layout(std::string_view text);

// The walk shared by reading and writing, for one record with `item_count` items.
// `visit.skip(n)` applies an X step, `visit.data(step, index)` takes item `index`, and
// `visit.end_record()` ends the record when the sequence runs out while items remain.
template <class Visitor>
void walk_layout(const Layout& layout, std::size_t item_count, Visitor& visit);

// The system's layouts, parsed once.
struct SystemLayouts {
  Layout upper_air_record;  // "(I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1)"
  Layout surface_record;    // "(7X, I4, 3I2, 5F7.1, F7.0, 40F7.1)"
  Layout fsl_header;        // "( 3I7, 6X, A4, I7 )"
  Layout fsl_station;       // "( 3I7, F7.2, A1, F6.2, A1, I6, I7 )"
  Layout fsl_seven;         // "( 7I7 )"
  Layout fsl_identifier;    // "( I7, 10X, A4, 14X, i7, 5X, A2 )"
  Layout surface_line1;     // "( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))"
  Layout surface_line2;     // "( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )"
};
const SystemLayouts& system_layouts();

// ---- implementation of the walk ----

[[noreturn]] void fail_no_data_descriptor();

template <class Visitor>
void walk_layout(const Layout& layout, std::size_t item_count, Visitor& visit) {
  const std::vector<Step>& steps = layout.steps;
  std::size_t at = 0;
  for (std::size_t item = 0; item < item_count; ++item) {
    for (;;) {
      if (at == steps.size()) {
        if (!layout.restart_has_data) fail_no_data_descriptor();
        visit.end_record();
        at = layout.restart;
      }
      const Step& step = steps[at++];
      if (step.kind == StepKind::kSkip) {
        visit.skip(step.width);
        continue;
      }
      visit.data(step, item);
      break;
    }
  }
  // X steps up to the next data descriptor are applied after the last item as well.
  while (at < steps.size() && steps[at].kind == StepKind::kSkip) visit.skip(steps[at++].width);
}

}  // namespace korvadelin
