#include "qa/shape_check.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korvadelin::qa {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_separator(char c) { return c == ',' || c == ';' || c == '\t'; }

// 1 for a separator or a control byte (below 0x20, or DEL), 0 for any other byte.
constexpr std::array<unsigned char, 256> kSpecial = [] {
  std::array<unsigned char, 256> special{};
  for (int c = 0; c < 0x20; ++c) special[static_cast<std::size_t>(c)] = 1;
  for (const char c : {',', ';', '\x7f'}) special[static_cast<unsigned char>(c)] = 1;
  return special;
}();

}  // namespace

ShapeCheck::ShapeCheck(const Layout& layout) {
  // The fixed columns of the first pass: every field of the system's input layouts is numeric.
  for (const Column& column : layout.columns) {
    const auto offset = static_cast<std::size_t>(std::max(column.offset, 0));
    const auto width = static_cast<std::size_t>(std::max(column.width, 0));
    if (column.kind == StepKind::kInteger || column.kind == StepKind::kReal) {
      fields_.push_back({offset, width});
    }
    width_ = std::max(width_, offset + width);
  }
  stats_.width = width_;
  line_.reserve(width_ + 2);
}

void ShapeCheck::note(ShapeKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  if (flagged_[k]) return;
  flagged_[k] = true;
  ++stats_.counts[k];
}

void ShapeCheck::feed(std::string_view bytes) {
  for (std::size_t k = 0; at_start_ && k < bytes.size(); ++k) {
    if (bytes[k] != kByteOrderMark[bom_seen_]) {
      at_start_ = false;
    } else if (++bom_seen_ == kByteOrderMark.size()) {
      stats_.byte_order_mark = true;
      at_start_ = false;
    }
  }
  // Line by line: the bytes up to each LF join the current line, which the LF ends.
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t length =
        found == nullptr ? bytes.size()
                         : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    add_to_line(bytes.substr(0, length));
    if (found == nullptr) return;
    end_line();
    bytes.remove_prefix(length + 1);
  }
}

void ShapeCheck::add_to_line(std::string_view piece) {
  if (piece.empty()) return;
  length_ += piece.size();
  last_byte_ = piece.back();
  const std::size_t room = width_ + 2 - std::min(line_.size(), width_ + 2);
  line_.append(piece.substr(0, room));
  if (piece.size() > room && blank_beyond_) {
    blank_beyond_ = piece.find_first_not_of(' ', room) == std::string_view::npos;
  }
}

// Separators and control bytes within the layout's columns, and numbers that do not end at the
// last column of their field.
void ShapeCheck::check_columns(std::string_view text) {
  const std::string_view columns = text.substr(0, std::min(text.size(), width_));
  // Most lines hold neither: one pass that only gathers whether any byte is either.
  unsigned char any = 0;
  for (const char c : columns) any |= kSpecial[static_cast<unsigned char>(c)];
  for (const char c : any != 0 ? columns : std::string_view()) {
    if (is_separator(c)) {
      note(ShapeKind::kSeparator);
      stats_.commas += c == ',' ? 1 : 0;
      stats_.semicolons += c == ';' ? 1 : 0;
      stats_.tabs += c == '\t' ? 1 : 0;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      note(ShapeKind::kControl);
    }
  }
  for (const Field& field : fields_) {
    if (field.offset + field.width > columns.size()) break;
    const std::string_view digits = columns.substr(field.offset, field.width);
    const std::size_t first = digits.find_first_not_of(' ');
    if (first != std::string_view::npos && digits.find(' ', first) != std::string_view::npos) {
      note(ShapeKind::kMisaligned);
    }
  }
}

void ShapeCheck::end_line() {
  // A CR LF line end: the CR is not part of the line.
  std::size_t length = length_;
  if (length > 0 && last_byte_ == '\r') --length;
  const std::string_view text = std::string_view(line_).substr(0, length);
  ++stats_.lines;
  const bool blank = text.find_first_not_of(' ') == std::string_view::npos && blank_beyond_;
  if (blank) {
    note(ShapeKind::kBlank);
  } else if (length < width_) {
    note(ShapeKind::kShort);
  } else if (length > width_) {
    note(ShapeKind::kLong);
  }
  check_columns(text);
  stats_.last_line_blank = blank;
  for (std::size_t k = 0; k < kShapeKindCount; ++k) {
    if (flagged_[k] && stats_.listed[k].size() < kListedEvents) {
      std::string shown(text.substr(0, width_));
      if (stats_.lines == 1 && stats_.byte_order_mark) shown.erase(0, kByteOrderMark.size());
      stats_.listed[k].push_back({stats_.lines, std::move(shown)});
    }
  }
  flagged_ = {};
  line_.clear();
  length_ = 0;
  last_byte_ = 0;
  blank_beyond_ = true;
}

void ShapeCheck::finish() {
  if (length_ > 0) {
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
