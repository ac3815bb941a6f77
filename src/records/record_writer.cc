#include "records/record_writer.h"

#include "records/field_output.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {

void format_record(const Layout& layout, std::span<const OutputItem> items, std::string& out) {
  struct Visitor {
    std::span<const OutputItem> items;
    std::string& out;
    // Columns asked for by X steps and not written yet: dropped unless a field follows.
    std::int64_t pending_skip = 0;

    void skip(std::int32_t count) { pending_skip += count; }
    void data(const Step& step, std::size_t index) {
      const OutputItem& item = items[index];
      if (item.kind != step.kind) fail(KORVADELIN_HERE, std::string(kItemMismatchText));
      if (pending_skip > 0) {
        out.append(static_cast<std::size_t>(pending_skip), ' ');
        pending_skip = 0;
      }
      switch (step.kind) {
        case StepKind::kInteger:
          format_integer(out, item.integer, step.width, step.digits);
          break;
        case StepKind::kReal:
          format_fixed(out, item.real, step.width, step.digits);
          break;
        default:
          format_text(out, item.text, step.width);
          break;
      }
    }
    void end_record() {
      out += '\n';
      pending_skip = 0;
    }
  };
  Visitor visit{items, out};
  walk_layout(layout, items.size(), visit);
  out += '\n';
}

void write_record(UnitFile& file, const Layout& layout, std::span<const OutputItem> items) {
  std::string& buffer = file.begin_record();
  const std::size_t before = buffer.size();
  try {
    format_record(layout, items, buffer);
  } catch (RunFailure& failure) {
    // Only whole records reach the file.
    file.drop_partial_record(before);
    failure.attach_unit(file.unit(), UnitState::kOpen, file.path());
    throw;
  }
  file.end_record();
}

}  // namespace korvadelin
