#include "qa/shape_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "records/word_bytes.h"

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

// The high bit of every byte of `word` that is zero; exact, as no carry crosses between bytes.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  return ~(((word & kLowBits) + kLowBits) | word | kLowBits);
}

// Whether any byte of `word` is a separator or a control byte. Each test is exact as a whole
// (a borrow only ever marks a byte above one that matches), which is all this needs.
constexpr std::uint64_t special_bytes(std::uint64_t word) {
  const auto any_equal = [word](unsigned char c) {
    const std::uint64_t v = word ^ every_byte(c);
    return (v - kOnes) & ~v;
  };
  return ((word - every_byte(0x20)) & ~word) | any_equal(',') | any_equal(';') | any_equal(0x7f);
}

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
  const std::size_t words = (width_ + kWordSize - 1) / kWordSize;
  inner_.assign(words, 0);
  for (const Field& field : fields_) {
    for (std::size_t column = field.offset; column + 1 < field.offset + field.width; ++column) {
      inner_[column / kWordSize] |= std::uint64_t{0x80} << (8 * (column % kWordSize));
    }
  }
  padded_.assign((words + 1) * kWordSize, '0');
  // The columns between the numeric fields, which a line plan lets hold any byte but a control.
  std::vector<bool> in_field(width_, false);
  for (const Field& field : fields_) {
    std::fill_n(in_field.begin() + static_cast<std::ptrdiff_t>(field.offset), field.width, true);
  }
  for (std::size_t column = 0; column < width_; ++column) {
    if (in_field[column]) continue;
    if (!gaps_.empty() && gaps_.back().second == column) {
      ++gaps_.back().second;
    } else {
      gaps_.emplace_back(column, column + 1);
    }
  }
}

void ShapeCheck::note(ShapeKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  if (flagged_[k]) return;
  flagged_[k] = true;
  ++stats_.counts[k];
}

void ShapeCheck::feed(std::string_view bytes) {
  // The reader has read the lines of the pieces before: those still waiting took no plan.
  check_all_waiting();
  std::int64_t offset = fed_;
  fed_ += static_cast<std::int64_t>(bytes.size());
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
    if (found == nullptr) {
      add_to_line(bytes);
      return;
    }
    // A line wholly within this piece is checked where it lies.
    if (length_ == 0) {
      end_whole_line(bytes.substr(0, length), offset);
    } else {
      add_to_line(bytes.substr(0, length));
      end_line();
    }
    bytes.remove_prefix(length + 1);
    offset += static_cast<std::int64_t>(length + 1);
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
// last column of their field. A line that covers every column is checked word by word.
void ShapeCheck::check_columns(std::string_view text) {
  const std::string_view columns = text.substr(0, std::min(text.size(), width_));
  const bool full = columns.size() == width_;
  if (full) {
    std::memcpy(padded_.data(), columns.data(), width_);
    // Most lines hold neither: one pass that only gathers whether any byte is either.
    if (full_columns_special(padded_.data())) check_special(columns);
    if (full_columns_misaligned()) note(ShapeKind::kMisaligned);
    return;
  }
  check_special(columns);
  for (const Field& field : fields_) {
    if (field.offset + field.width > columns.size()) break;
    const std::string_view digits = columns.substr(field.offset, field.width);
    const std::size_t first = digits.find_first_not_of(' ');
    if (first != std::string_view::npos && digits.find(' ', first) != std::string_view::npos) {
      note(ShapeKind::kMisaligned);
    }
  }
}

// Notes the separators and control bytes among `bytes`, and counts the separators.
void ShapeCheck::check_special(std::string_view bytes) {
  unsigned char special = 0;
  for (const char c : bytes) special |= kSpecial[static_cast<unsigned char>(c)];
  if (special == 0) return;
  for (const char c : bytes) {
    if (is_separator(c)) {
      note(ShapeKind::kSeparator);
      stats_.commas += c == ',' ? 1 : 0;
      stats_.semicolons += c == ';' ? 1 : 0;
      stats_.tabs += c == '\t' ? 1 : 0;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') {
      note(ShapeKind::kControl);
    }
  }
}

bool ShapeCheck::full_columns_special(const char* columns) {
  std::uint64_t any = 0;
  for (std::size_t w = 0; w < inner_.size(); ++w) {
    any |= special_bytes(load_word(columns + w * kWordSize));
  }
  return (any & kHighBits) != 0;
}

// A number followed by a blank in its field is a byte that is no blank before one that is, both
// in one field; padded_ holds the columns, its padding no blank.
bool ShapeCheck::full_columns_misaligned() {
  const char* const columns = padded_.data();
  std::uint64_t blanks = zero_bytes(load_word(columns) ^ every_byte(' '));
  std::uint64_t found = 0;
  for (std::size_t w = 0; w < inner_.size(); ++w) {
    const std::uint64_t next =
        zero_bytes(load_word(columns + (w + 1) * kWordSize) ^ every_byte(' '));
    const std::uint64_t blank_after = (blanks >> 8) | (next << 56);
    found |= ~blanks & blank_after & inner_[w];
    blanks = next;
  }
  return found != 0;
}

void ShapeCheck::end_line() {
  // A CR LF line end: the CR is not part of the line.
  std::size_t length = length_;
  if (length > 0 && last_byte_ == '\r') --length;
  close_line(std::string_view(line_).substr(0, length), length, blank_beyond_);
  line_.clear();
  length_ = 0;
  last_byte_ = 0;
  blank_beyond_ = true;
}

// The same as add_to_line and end_line for a line that arrives in one piece, at file offset
// `offset`; when it covers every column, its column tests wait for the reader.
void ShapeCheck::end_whole_line(std::string_view line, std::int64_t offset) {
  std::size_t length = line.size();
  if (length > 0 && line.back() == '\r') --length;
  const std::string_view kept = line.substr(0, std::min(line.size(), width_ + 2));
  const bool blank_beyond = line.size() <= width_ + 2 ||
                            line.find_first_not_of(' ', width_ + 2) == std::string_view::npos;
  if (length < width_) {
    close_line(kept.substr(0, length), length, blank_beyond);
    return;
  }
  waiting_.push_back({stats_.lines + 1, offset, waiting_columns_.size()});
  waiting_columns_.append(kept.substr(0, width_));
  close_line(kept.substr(0, length), length, blank_beyond, false);
}

// Counts and lists the line: `text` is its first width_ + 2 bytes at most, without a CR that
// ends it, `length` its whole length so, and `blank_beyond` whether the bytes after those
// width_ + 2 are blanks; `columns_now` false when its column tests wait.
void ShapeCheck::close_line(std::string_view text, std::size_t length, bool blank_beyond,
                            bool columns_now) {
  ++stats_.lines;
  const bool blank = text.find_first_not_of(' ') == std::string_view::npos && blank_beyond;
  if (blank) {
    note(ShapeKind::kBlank);
  } else if (length < width_) {
    note(ShapeKind::kShort);
  } else if (length > width_) {
    note(ShapeKind::kLong);
  }
  if (columns_now) check_columns(text);
  stats_.last_line_blank = blank;
  list_flagged(stats_.lines, text);
}

// Lists line `line` under each kind noted for it, `text` its columns at least, and forgets the
// kinds. A line whose column tests waited comes after later lines: each kind lists the first
// kListedEvents lines in the order of the file, whatever the order of their tests.
void ShapeCheck::list_flagged(std::int64_t line, std::string_view text) {
  if (std::ranges::none_of(flagged_, std::identity())) return;  // most lines
  for (std::size_t k = 0; k < kShapeKindCount; ++k) {
    if (!flagged_[k]) continue;
    std::vector<ShapeLine>& listed = stats_.listed[k];
    const auto place = std::ranges::upper_bound(listed, line, {}, &ShapeLine::line);
    if (place == listed.end() && listed.size() >= kListedEvents) continue;
    std::string shown(text.substr(0, width_));
    if (line == 1 && stats_.byte_order_mark) shown.erase(0, kByteOrderMark.size());
    listed.insert(place, {line, std::move(shown)});
    if (listed.size() > kListedEvents) listed.pop_back();
  }
  flagged_ = {};
}

// The column tests of a waiting line: all of them, or for a line its plan proved clean only those
// of the columns between its fields.
void ShapeCheck::check_waiting(const Waiting& waiting, bool planned) {
  const std::string_view columns = std::string_view(waiting_columns_).substr(waiting.at, width_);
  if (planned) {
    for (const auto& [begin, end] : gaps_) check_special(columns.substr(begin, end - begin));
  } else {
    check_columns(columns);
  }
  list_flagged(waiting.line, columns);
}

void ShapeCheck::check_all_waiting() {
  for (; waiting_head_ < waiting_.size(); ++waiting_head_) {
    check_waiting(waiting_[waiting_head_], false);
  }
  waiting_.clear();
  waiting_columns_.clear();
  waiting_head_ = 0;
}

void ShapeCheck::planned_line(std::int64_t offset, std::size_t length) {
  if (length < width_) return;
  // The reader reads in the order of the file: a line before this one took no plan.
  for (; waiting_head_ < waiting_.size() && waiting_[waiting_head_].offset <= offset;
       ++waiting_head_) {
    check_waiting(waiting_[waiting_head_], waiting_[waiting_head_].offset == offset);
  }
}

void ShapeCheck::finish() {
  check_all_waiting();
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
