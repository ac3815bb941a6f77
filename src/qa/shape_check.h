// The shape of an input file, checked from its bytes as they are read, before any value is
// trusted: a byte-order mark, separators (comma, semicolon, tab) inside the numeric columns,
// lines shorter or longer than the layout, numbers that do not sit right-justified in their
// columns, and blank lines (which the converter reads as records of zeros). Memory stays bounded:
// only the first few lines of each kind are kept, cut to the layout's width. The column tests of
// a line that covers every column wait for the reader, which may prove the line clean with its
// plan; the counts and the lines listed are the same whether it does or not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qa/thresholds.h"
#include "records/layout.h"

namespace korvadelin::qa {

enum class ShapeKind : std::size_t {
  kSeparator,   // a comma, semicolon or tab within the layout's columns
  kShort,       // shorter than the layout, not blank
  kLong,        // longer than the layout
  kMisaligned,  // a number followed by a blank inside its field
  kBlank,       // empty or all blanks
  kControl,     // another control byte (a lone CR, a NUL) within the layout's columns
};
inline constexpr std::size_t kShapeKindCount = 6;

struct ShapeLine {
  std::int64_t line = 0;
  std::string text;  // cut to the layout's width, without the line end
};

struct ShapeStats {
  std::size_t width = 0;  // columns the layout covers
  bool byte_order_mark = false;
  std::int64_t lines = 0;
  std::array<std::int64_t, kShapeKindCount> counts{};
  std::array<std::vector<ShapeLine>, kShapeKindCount> listed;
  std::int64_t commas = 0;  // separator bytes within the columns, to tell CSV from TSV
  std::int64_t semicolons = 0;
  std::int64_t tabs = 0;
  bool last_line_blank = false;  // the last line read is blank: a record of zeros at the end
  bool ends_without_line_feed = false;

  std::int64_t count(ShapeKind kind) const { return counts[static_cast<std::size_t>(kind)]; }
  const std::vector<ShapeLine>& lines_of(ShapeKind kind) const {
    return listed[static_cast<std::size_t>(kind)];
  }
};

class ShapeCheck {
 public:
  explicit ShapeCheck(const Layout& layout);

  // The next bytes of the file, in order, in pieces of any size. The reader has read every
  // line of the pieces before.
  void feed(std::string_view bytes);
  // The reader's line plan proved the `length` columns of the line at file offset `offset` to
  // hold numbers in the common shape (blanks, then a sign and digits, right-justified in each
  // field) and no control byte: of the column tests only the separators between fields remain.
  void planned_line(std::int64_t offset, std::size_t length);
  // After the last byte, or when the reading stops early.
  void finish();

  const ShapeStats& stats() const { return stats_; }

 private:
  // A numeric field of the layout's first pass, at its fixed columns.
  struct Field {
    std::size_t offset;
    std::size_t width;
  };

  // A line that covers every column, its column tests not made yet: where it starts in the file,
  // and its columns from `at` in waiting_columns_.
  struct Waiting {
    std::int64_t line;
    std::int64_t offset;
    std::size_t at;
  };

  void add_to_line(std::string_view piece);
  void end_line();
  void end_whole_line(std::string_view line, std::int64_t offset);
  void close_line(std::string_view text, std::size_t length, bool blank_beyond,
                  bool columns_now = true);
  void check_columns(std::string_view text);
  void check_special(std::string_view bytes);
  bool full_columns_special(const char* columns);
  bool full_columns_misaligned();
  void note(ShapeKind kind);
  void list_flagged(std::int64_t line, std::string_view text);
  void check_waiting(const Waiting& waiting, bool planned);
  void check_all_waiting();

  // The columns between fields within the layout's width, as [begin, end).
  std::vector<std::pair<std::size_t, std::size_t>> gaps_;
  std::vector<Waiting> waiting_;
  std::size_t waiting_head_ = 0;  // waiting_[waiting_head_] on are not checked yet
  std::string waiting_columns_;
  std::int64_t fed_ = 0;  // bytes fed so far

  std::size_t width_ = 0;  // columns the layout covers
  std::vector<Field> fields_;
  // For a line that covers every column, word by word (8 columns a word, the first lowest): the
  // high bit of byte k of word w is set when columns 8w + k and 8w + k + 1 lie in one field.
  std::vector<std::uint64_t> inner_;
  std::string padded_;  // the columns of such a line, then '0' bytes to a whole word and one more
  ShapeStats stats_;
  std::string line_;          // the current line's first width_ + 2 bytes
  std::size_t length_ = 0;    // bytes of the current line so far, without its LF
  char last_byte_ = 0;        // the current line's last byte so far
  bool blank_beyond_ = true;  // the bytes beyond line_ are all blanks
  std::size_t bom_seen_ = 0;  // bytes of a byte-order mark matched at the start
  bool at_start_ = true;
  std::array<bool, kShapeKindCount> flagged_{};  // kinds already noted for this line
};

// A column ruler as long as `width`: "         1         2" over "12345678901234567890".
std::pair<std::string, std::string> column_ruler(std::size_t width);

}  // namespace korvadelin::qa
