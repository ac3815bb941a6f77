// Record writing: the items of one output line through a parsed layout, assembled in memory and
// handed to its unit in one piece, followed by one line feed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/layout.h"

namespace korvadelin {

class UnitFile;

struct OutputItem {
  OutputItem(std::int32_t value) : kind(StepKind::kInteger), integer(value) {}  // NOLINT
  OutputItem(float value) : kind(StepKind::kReal), real(value) {}               // NOLINT
  OutputItem(std::string_view value) : kind(StepKind::kText), text(value) {}    // NOLINT
  OutputItem(const char* value) : OutputItem(std::string_view(value)) {}        // NOLINT
  StepKind kind;
  std::int32_t integer = 0;
  float real = 0.0f;
  std::string_view text;
};

// Appends one record and its line feed to `out`. Throws RunFailure (no unit) when an item does
// not suit its data descriptor.
void format_record(const Layout& layout, std::span<const OutputItem> items, std::string& out);

// Appends one record to the output unit `file`. A fixed line (records/fixed_lines.h) is written
// whole from its values, any other record field by field at its columns where it can be.
void write_record(UnitFile& file, const Layout& layout, std::span<const OutputItem> items);

// The same two through the general walk alone: the reference that the fast paths must match.
void format_record_walk(const Layout& layout, std::span<const OutputItem> items, std::string& out);
void write_record_walk(UnitFile& file, const Layout& layout, std::span<const OutputItem> items);

}  // namespace korvadelin
