#include "qa/shape_check.h"

#include <algorithm>

namespace korvadelin::qa {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

}  // namespace

ShapeCheck::ShapeCheck(const Layout& layout) {
  // The fixed columns of the first pass: every field of the system's input layouts is numeric.
  std::size_t at = static_cast<std::size_t>(layout.leading_skip);
  for (const Column& column : layout.columns) {
    at = static_cast<std::size_t>(column.offset);
    const auto width = static_cast<std::size_t>(std::max(column.width, 0));
    const bool numeric = column.kind == StepKind::kInteger || column.kind == StepKind::kReal;
    numeric_.resize(at + width, 0);
    field_end_.resize(at + width, 0);
    std::fill(numeric_.begin() + static_cast<std::ptrdiff_t>(at),
              numeric_.begin() + static_cast<std::ptrdiff_t>(at + width), numeric ? 1 : 0);
    if (width > 0) field_end_[at + width - 1] = 1;
    at += width;
  }
  width_ = numeric_.size();
  stats_.width = width_;
  line_.reserve(width_ + 1);
}

void ShapeCheck::note(ShapeKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  if (flagged_[k]) return;
  flagged_[k] = true;
  ++stats_.counts[k];
}

void ShapeCheck::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (at_start_) {
      if (bom_seen_ < kByteOrderMark.size() && c == kByteOrderMark[bom_seen_]) {
        ++bom_seen_;
        if (bom_seen_ == kByteOrderMark.size()) stats_.byte_order_mark = true;
      } else {
        at_start_ = false;
      }
    }
    if (c == '\n') {
      end_line();
      continue;
    }
    if (pending_cr_) {
      // A CR not followed by LF: a control byte inside the line.
      pending_cr_ = false;
      if (length_ <= width_) note(ShapeKind::kControl);
    }
    if (c == '\r') {
      pending_cr_ = true;
      ++length_;
      continue;
    }
    const std::size_t column = length_++;
    if (line_.size() <= width_) line_.push_back(c);
    if (c != ' ') all_blank_ = false;
    if (column >= width_) continue;
    if (is_separator(c)) {
      note(ShapeKind::kSeparator);
      if (c == ',') ++stats_.commas;
      if (c == ';') ++stats_.semicolons;
      if (c == '\t') ++stats_.tabs;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      note(ShapeKind::kControl);
    }
    if (numeric_[column] != 0) {
      if (c == ' ') {
        if (seen_nonblank_in_field_) blank_after_number_ = true;
      } else {
        seen_nonblank_in_field_ = true;
      }
    }
    if (field_end_[column] != 0) {
      if (blank_after_number_) note(ShapeKind::kMisaligned);
      seen_nonblank_in_field_ = false;
      blank_after_number_ = false;
    }
  }
}

void ShapeCheck::end_line() {
  // A CR LF line end: the CR is not part of the line.
  if (pending_cr_) {
    pending_cr_ = false;
    --length_;
  }
  ++stats_.lines;
  const bool blank = all_blank_;
  if (blank) {
    note(ShapeKind::kBlank);
  } else if (length_ < width_) {
    note(ShapeKind::kShort);
  } else if (length_ > width_) {
    note(ShapeKind::kLong);
  }
  stats_.last_line_blank = blank;
  for (std::size_t k = 0; k < kShapeKindCount; ++k) {
    if (flagged_[k] && stats_.listed[k].size() < kListedEvents) {
      std::string text = line_.substr(0, width_);
      if (stats_.lines == 1 && stats_.byte_order_mark) text.erase(0, kByteOrderMark.size());
      stats_.listed[k].push_back({stats_.lines, std::move(text)});
    }
  }
  flagged_ = {};
  line_.clear();
  length_ = 0;
  all_blank_ = true;
  seen_nonblank_in_field_ = false;
  blank_after_number_ = false;
}

void ShapeCheck::finish() {
  if (length_ > 0 || pending_cr_) {
    stats_.ends_without_line_feed = true;
    end_line();
  }
}

std::pair<std::string, std::string> column_ruler(std::size_t width) {
  std::string tens(width, ' ');
  std::string ones(width, ' ');
  for (std::size_t column = 1; column <= width; ++column) {
    ones[column - 1] = static_cast<char>('0' + column % 10);
    if (column % 10 == 0) tens[column - 1] = static_cast<char>('0' + (column / 10) % 10);
  }
  return {tens, ones};
}

}  // namespace korvadelin::qa
