#include "records/record_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "records/field_output.h"
#include "records/fixed_lines.h"
#include "records/word_bytes.h"
#include "run/failure.h"
#include "run/files.h"

namespace korvadelin {
namespace {

constexpr std::uint32_t kEightDigitLimit = 100'000'000;
constexpr std::uint64_t kAllBytes = ~std::uint64_t{0};

// Ready-made texts of the values of at most 4 digits, right-aligned in a word, the last digit in
// the highest byte. The two tables are 240,000 bytes of the binary's text, and they pay: without
// them a level line takes about twice as long to write, and the whole conversion of 1,000,000
// upper-air and 100,000 surface records takes 10 % more instructions.
constexpr std::int32_t kTableBound = 9999;

// The word of `magnitude` (below 10^4): its digits, with zeros in front of them in every byte
// when `padded`, else a minus sign in front when `negative` and blanks.
constexpr std::uint64_t table_text(std::uint32_t magnitude, bool negative, bool padded) {
  std::uint64_t text = padded ? every_byte('0') : every_byte(' ');
  unsigned shift = 56;
  std::uint32_t rest = magnitude;
  do {
    text = (text & ~(std::uint64_t{0xFF} << shift)) | (std::uint64_t{'0' + rest % 10} << shift);
    rest /= 10;
    shift -= 8;
  } while (rest != 0);
  if (negative) text ^= std::uint64_t{' ' ^ '-'} << shift;
  return text;
}

// Plain Iw texts of -9999 to 9999, by value + 9999: they suit every width from 5 to 8 as they are.
constexpr auto kPlainTexts = [] {
  std::array<std::uint64_t, 2 * kTableBound + 1> texts{};
  for (std::int32_t value = -kTableBound; value <= kTableBound; ++value) {
    const bool negative = value < 0;
    texts[static_cast<std::size_t>(value + kTableBound)] =
        table_text(static_cast<std::uint32_t>(negative ? -value : value), negative, false);
  }
  return texts;
}();

// Iw.w texts of 0 to 9999, zeros in front: the last w bytes suit a value below 10^w.
constexpr auto kPaddedTexts = [] {
  std::array<std::uint64_t, kTableBound + 1> texts{};
  for (std::uint32_t value = 0; value <= kTableBound; ++value) {
    texts[value] = table_text(value, false, true);
  }
  return texts;
}();
constexpr std::array<std::uint32_t, kWordSize + 1> kPaddedLimits = {
    1, 10, 100, 1000, 10000, 10000, 10000, 10000, 10000};

// The plain Iw word of a value of five digits (pressures in tenths of a hectopascal, heights):
// the padded text of its last four digits, the leading digit before them, then a minus sign or a
// blank. Gives 0 for any other value, or a negative one in fewer than 6 columns.
[[gnu::always_inline]] inline std::uint64_t five_digit_text(std::int32_t value,
                                                            std::int32_t width) {
  const bool negative = value < 0;
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = negative ? 0u - bits : bits;
  if (magnitude - 10'000u >= 90'000u || (negative && width < 6)) return 0;
  const std::uint32_t lead = magnitude / 10'000u;
  const std::uint64_t last_four = kPaddedTexts[magnitude - lead * 10'000u] & (kAllBytes << 32);
  const std::uint64_t sign = negative ? '-' : ' ';
  return last_four | (std::uint64_t{'0' + lead} << 24) | (sign << 16) | every_byte(' ') >> 48;
}

// Writes an I field of a value its ready-made texts hold as one word at `at`; the bytes after the
// field get blanks. Gives false, writing nothing, otherwise.
[[gnu::always_inline]] inline bool put_table_integer(char* at, std::int32_t value,
                                                     const Column& column) {
  std::uint64_t text = 0;
  if (column.texts == IntegerTexts::kPlain) {
    const std::uint32_t index = static_cast<std::uint32_t>(value) + kTableBound;
    text = index <= 2 * kTableBound ? kPlainTexts[index] : five_digit_text(value, column.width);
    if (text == 0) return false;
  } else if (column.texts == IntegerTexts::kPadded) {
    const auto index = static_cast<std::uint32_t>(value);
    if (index >= kPaddedLimits[static_cast<std::size_t>(column.width)]) return false;
    text = kPaddedTexts[index];
  } else {
    return false;
  }
  store_word(at, (text >> (8 * (kWordWidth - column.width))) | column.blanks_after);
  return true;
}

// ---- Whole fixed lines ----

// The texts "00" to "99", the tens first.
constexpr auto kDigitPairs = [] {
  std::array<std::uint16_t, 100> pairs{};
  for (std::uint32_t value = 0; value < 100; ++value) {
    pairs[value] = static_cast<std::uint16_t>(('0' + value / 10) | (('0' + value % 10) << 8));
  }
  return pairs;
}();

// A blank and the five asterisks of an I5 field too narrow for its value, then two blanks.
constexpr std::uint64_t kBlankAndFiveAsterisks =
    (every_byte('*') & 0x0000FFFFFFFFFF00u) | ' ' | (every_byte(' ') << 48);

// The word of a plain I field of 5 to 7 columns whose last column is the word's last byte, with
// blanks before it; 0 when the value has no ready-made text.
[[gnu::always_inline]] inline std::uint64_t plain_text(std::int32_t value, std::int32_t width) {
  const std::uint32_t index = static_cast<std::uint32_t>(value) + kTableBound;
  return index <= 2 * kTableBound ? kPlainTexts[index] : five_digit_text(value, width);
}

// A blank and an I5 field in the word's first 6 bytes, blanks after. A value without a ready-made
// text is too wide: below -9999 or above 99999.
[[gnu::always_inline]] inline std::uint64_t blank_and_i5(std::int32_t value) {
  const std::uint64_t text = plain_text(value, 5);
  return text != 0 ? (text >> 16) | (every_byte(' ') << 48) : kBlankAndFiveAsterisks;
}

// A blank and an I5.5 field in the word's first 6 bytes, blanks after. From 10^4 on it is the
// plain I5 field; a negative value needs six columns.
[[gnu::always_inline]] inline std::uint64_t blank_and_i5_5(std::int32_t value) {
  const auto index = static_cast<std::uint32_t>(value);
  if (index > static_cast<std::uint32_t>(kTableBound))
    return blank_and_i5(value < 0 ? -100000 : value);
  return ((kPaddedTexts[index] >> 16) & ~std::uint64_t{0xFF}) | ' ' | (every_byte(' ') << 48);
}

// The I2.2 field of `value`: its two digits, or two asterisks when it is negative (the sign needs
// a third column) or above 99.
[[gnu::always_inline]] inline std::uint64_t i2_2(std::int32_t value) {
  const auto index = static_cast<std::uint32_t>(value);
  return index < kDigitPairs.size() ? kDigitPairs[index] : std::uint64_t{'*' | ('*' << 8)};
}

// Whether the first `count` items are all integers.
bool all_integers(std::span<const OutputItem> items, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    if (items[n].kind != StepKind::kInteger) return false;
  }
  return true;
}

// "( 7I7 )": each field one table word, written left to right so that each word's last byte is
// covered by the next field, or by the line feed.
template <std::size_t... kFields>
bool put_level_fields(std::span<const OutputItem> items, char* record,
                      std::index_sequence<kFields...>) {
  const std::array<std::uint64_t, sizeof...(kFields)> texts{
      plain_text(items[kFields].integer, 7)...};
  if (!((items[kFields].kind == StepKind::kInteger && texts[kFields] != 0) && ...)) return false;
  (store_word(record + 7 * kFields, (texts[kFields] >> 8) | (every_byte(' ') << 56)), ...);
  record[kLevelLineLength] = '\n';
  return true;
}

bool put_level_line(std::span<const OutputItem> items, char* record) {
  return put_level_fields(items, record, std::make_index_sequence<kLevelLineColumns.size()>{});
}

// "( 1X, 4I2.2, 4(1X,I5), 6(1X,I5))": a blank, the four date fields as digit pairs in one word,
// then ten blanks-and-I5 words.
bool put_surface_line1(std::span<const OutputItem> items, char* record) {
  if (!all_integers(items, kSurfaceLine1Columns.size())) return false;
  std::uint64_t date = 0;
  for (std::size_t n = 0; n < 4; ++n) date |= i2_2(items[n].integer) << (16 * n);
  record[0] = ' ';
  store_word(record + 1, date);
  for (std::size_t n = 4; n < kSurfaceLine1Columns.size(); ++n) {
    store_word(record + kSurfaceLine1Columns[n].offset - 1, blank_and_i5(items[n].integer));
  }
  record[kSurfaceLine1Length] = '\n';
  return true;
}

// "( 8X, 5(1X,I5.5), 7(1X, I5), 2X, A1 )": eight blanks, five blanks-and-I5.5 words, seven
// blanks-and-I5 words, whose trailing blanks are the 2X, then the letter.
bool put_surface_line2(std::span<const OutputItem> items, char* record) {
  const OutputItem& letter = items[12];
  if (!all_integers(items, 12) || letter.kind != StepKind::kText || letter.text.size() != 1) {
    return false;
  }
  store_word(record, every_byte(' '));
  for (std::size_t n = 0; n < 5; ++n) {
    store_word(record + kSurfaceLine2Columns[n].offset - 1, blank_and_i5_5(items[n].integer));
  }
  for (std::size_t n = 5; n < 12; ++n) {
    store_word(record + kSurfaceLine2Columns[n].offset - 1, blank_and_i5(items[n].integer));
  }
  record[kSurfaceLine2Columns[12].offset] = letter.text[0];
  record[kSurfaceLine2Length] = '\n';
  return true;
}

// Writes a whole fixed line and its line feed at `record`, with room for a word behind it; false
// when the line or an item takes the column path.
bool put_fixed_line(FixedLine line, std::span<const OutputItem> items, char* record) {
  switch (line) {
    case FixedLine::kLevelLine:
      return items.size() == kLevelLineColumns.size() && put_level_line(items, record);
    case FixedLine::kSurfaceLine1:
      return items.size() == kSurfaceLine1Columns.size() && put_surface_line1(items, record);
    case FixedLine::kSurfaceLine2:
      return items.size() == kSurfaceLine2Columns.size() && put_surface_line2(items, record);
    default:
      return false;
  }
}

// Writes an Iw or Iw.m field of width 1 to 8 as one word at `at`; the bytes after the field get
// blanks. Gives false, writing nothing, for a field that takes the general conversion (a value
// of more than 8 digits, or m = 0).
bool put_short_integer(char* at, std::int32_t value, std::int32_t width, std::int32_t min_digits) {
  if (min_digits == 0) return false;
  const bool negative = value < 0;
  const auto bits = static_cast<std::uint32_t>(value);
  const std::uint32_t magnitude = negative ? 0u - bits : bits;
  const auto tail = static_cast<unsigned>(8 * (kWordWidth - width));
  if (magnitude >= kEightDigitLimit) return false;
  const std::uint64_t digits = eight_digits(magnitude);
  // Significant digits (one at least), or the minimum digit count when that is more.
  const std::uint64_t nonzero = (digits + kLowBits) & kHighBits;
  const int significant = nonzero == 0 ? 1 : kWordWidth - (std::countr_zero(nonzero) >> 3);
  const int shown = std::max(significant, static_cast<int>(min_digits));
  std::uint64_t text = 0;
  if (shown + (negative ? 1 : 0) > width) {
    text = every_byte('*');
  } else {
    const std::uint64_t kept = kAllBytes << (8 * (kWordWidth - shown));
    text = ((digits + every_byte('0')) & kept) | (every_byte(' ') & ~kept);
    if (negative) {
      const auto sign = static_cast<unsigned>(8 * (kWordWidth - shown - 1));
      text = (text & ~(std::uint64_t{0xFF} << sign)) | (std::uint64_t{'-'} << sign);
    }
    text >>= tail;  // the field is the last `width` bytes
  }
  // Blanks after the field.
  const std::uint64_t field = kAllBytes >> tail;
  store_word(at, (text & field) | (every_byte(' ') & ~field));
  return true;
}

// Appends the field of `item` as a data step of `kind`, `width` and `digits` gives it.
void format_field(std::string& out, StepKind kind, std::int32_t width, std::int32_t digits,
                  const OutputItem& item) {
  switch (kind) {
    case StepKind::kInteger:
      format_integer(out, item.integer, width, digits);
      break;
    case StepKind::kReal:
      format_fixed(out, item.real, width, digits);
      break;
    default:
      format_text(out, item.text, width);
      break;
  }
}

// X columns as blanks: whole words, so up to 7 bytes past them, where the field that follows the
// columns goes.
[[gnu::always_inline]] inline void put_blanks(char* at, std::int32_t count) {
  if (count <= 0) return;
  store_word(at, every_byte(' '));
  for (std::int32_t k = kWordWidth; k < count; k += kWordWidth) store_word(at + k, every_byte(' '));
}

// The length of the record the fast path writes for `count` items, without its line feed, or 0
// when the record takes the general walk: every item must have a column of the layout, so that
// the record has a fixed length.
std::size_t column_record_length(const Layout& layout, std::size_t count) {
  if (!kFastPathBuilt || count == 0 || count > layout.columns.size()) return 0;
  const Column& last = layout.columns[count - 1];
  return static_cast<std::size_t>(last.offset + last.width);
}

// Writes the field of `item` at `field`, an item of the column's kind that is no short integer.
[[gnu::noinline]] void put_field(char* field, const OutputItem& item, const Column& column) {
  const auto width = static_cast<std::size_t>(column.width);
  if (column.kind == StepKind::kText && item.text.size() == width) {
    std::memcpy(field, item.text.data(), width);
    return;
  }
  if (column.kind == StepKind::kReal &&
      put_short_fixed(field, item.real, column.width, column.digits)) {
    return;
  }
  std::string text;
  format_field(text, column.kind, column.width, column.digits, item);
  std::memcpy(field, text.data(), width);
}

// The fast path: writes the record of `length` (from column_record_length) and its line feed at
// `record`, each field in place, with room for a word written at the last field behind it. Gives
// false when the record takes the general walk (an item of the wrong kind reports there).
[[gnu::always_inline]] inline bool put_in_columns(const Layout& layout,
                                                  std::span<const OutputItem> items,
                                                  std::size_t length, char* record) {
  if (put_fixed_line(layout.fixed, items, record)) return true;
  const Column* column = layout.columns.data();
  std::int32_t skip = layout.leading_skip;  // before the field
  for (const OutputItem& item : items) {
    if (item.kind != column->kind) return false;
    char* const field = record + column->offset;
    put_blanks(field - skip, skip);
    skip = column->skip_after;
    if (!put_table_integer(field, item.integer, *column) &&
        !(column->kind == StepKind::kInteger && column->width <= kWordWidth &&
          put_short_integer(field, item.integer, column->width, column->digits))) {
      put_field(field, item, *column);
    }
    ++column;
  }
  record[length] = '\n';
  return true;
}

// The fast path of format_record: gives false, leaving `out` as it was, when
// the record takes the general walk.
bool format_in_columns(const Layout& layout, std::span<const OutputItem> items, std::string& out) {
  const std::size_t length = column_record_length(layout, items.size());
  if (length == 0) return false;
  const std::size_t start = out.size();
  out.resize(start + length + kWordSize);
  const bool written = put_in_columns(layout, items, length, out.data() + start);
  out.resize(written ? start + length + 1 : start);
  return written;
}

}  // namespace

void format_record_walk(const Layout& layout, std::span<const OutputItem> items, std::string& out) {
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
      format_field(out, step.kind, step.width, step.digits, item);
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

void format_record(const Layout& layout, std::span<const OutputItem> items, std::string& out) {
  if (!format_in_columns(layout, items, out)) format_record_walk(layout, items, out);
}

namespace {

// Appends a record assembled apart to `file`; a record that fails is never ended, so only whole
// records reach the file.
template <class Format>
void write_assembled(UnitFile& file, Format format) {
  file.record_room(1);  // a unit obtained read-only fails before any item is looked at
  std::string record;
  try {
    format(record);
  } catch (RunFailure& failure) {
    failure.attach_unit(file.unit(), UnitState::kOpen, file.path());
    throw;
  }
  std::memcpy(file.record_room(record.size()), record.data(), record.size());
  file.end_record(record.size());
}

}  // namespace

void write_record(UnitFile& file, const Layout& layout, std::span<const OutputItem> items) {
  // The usual record goes straight into the unit's buffer; any other is assembled apart first.
  // Either way a record that fails is never ended, so only whole records reach the file.
  if (const std::size_t length = column_record_length(layout, items.size()); length > 0) {
    if (put_in_columns(layout, items, length, file.record_room(length + kWordSize))) {
      file.end_record(length + 1);
      return;
    }
  }
  write_assembled(file, [&](std::string& record) { format_record(layout, items, record); });
}

void write_record_walk(UnitFile& file, const Layout& layout, std::span<const OutputItem> items) {
  write_assembled(file, [&](std::string& record) { format_record_walk(layout, items, record); });
}

}  // namespace korvadelin
