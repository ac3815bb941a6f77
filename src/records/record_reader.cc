#include "records/record_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "records/field_input.h"
#include "records/fixed_lines.h"
#include "records/word_bytes.h"
#include "run/failure.h"
#include "run/files.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KORVADELIN_WIDE_FIELDS 1
#endif

namespace korvadelin {
namespace {

// A field of the common shape: blanks, an optional minus sign, digits, and optionally a point
// with more digits after it.
struct ShortNumber {
  bool negative = false;
  int fraction_digits = -1;  // digits after the written point; -1 when there is no point
  std::uint32_t digits = 0;  // all digits as one integer
};

// Blanks for the bytes before a field of width w (1 to 8) that stands right-aligned in a word.
constexpr std::array<std::uint64_t, kWordSize + 1> kBlanksBefore = [] {
  std::array<std::uint64_t, kWordSize + 1> fill{};
  for (std::size_t width = 1; width <= kWordSize; ++width) {
    for (std::size_t byte = 0; byte < kWordSize - width; ++byte)
      fill[width] |= 0x20ull << (8 * byte);
  }
  return fill;
}();

// Lexes a field of 1 to 8 bytes of the common shape. Any other field (a plus sign, an inner or
// trailing blank, a point without digits on both sides, an exponent, a special word, a blank
// field, a comma, a line end, any other byte) gives false and goes to the general conversion.
[[gnu::always_inline]] inline bool lex_short_number(const char* field, std::int32_t width,
                                                    ShortNumber& number) {
  // Right-aligned in the word, after blanks: leading blanks carry no meaning.
  const auto lead = 8u * static_cast<unsigned>(static_cast<std::int32_t>(kWordSize) - width);
  const std::uint64_t word =
      (load_word(field) << lead) | kBlanksBefore[static_cast<std::size_t>(width)];
  const std::uint64_t digits = digit_bytes(word);
  if ((digits >> 63) == 0) return false;  // the last byte is no digit
  const std::uint64_t first = digits & (0 - digits);
  const std::uint64_t before_digits = (first >> 7) - 1;  // every byte before the first digit
  // Those are blanks, but for a minus sign right before the digits.
  const std::uint64_t not_blank = (word ^ every_byte(' ')) & before_digits;
  if (not_blank != 0 && not_blank != (first >> 15) * ('-' ^ ' ')) return false;
  std::uint64_t values = word & every_byte(0x0F) & ~before_digits;
  int fraction_digits = -1;
  // Among the digits, one point at most.
  const std::uint64_t inner = ~digits & kHighBits & ~before_digits;
  if (inner != 0) {
    const std::uint64_t point = (inner >> 7) * 0xFF;
    if ((inner & (inner - 1)) != 0 || ((word ^ every_byte('.')) & point) != 0) return false;
    // Close the gap of the point: the digits before it move up one byte.
    const std::uint64_t before_point = (inner >> 7) - 1;
    values = ((values & before_point) << 8) | (values & ~before_point & ~point);
    fraction_digits = static_cast<int>(kWordSize) - 1 - (std::countr_zero(inner) >> 3);
  }
  number = {not_blank != 0, fraction_digits, eight_digit_value(values)};
  return true;
}

[[gnu::always_inline]] inline bool exact_real(const ShortNumber& number,
                                              std::int32_t implied_digits, float& value) {
  const int fraction = number.fraction_digits >= 0 ? number.fraction_digits : implied_digits;
  float magnitude = 0.0f;
  // The caller, read_clean_line, checked the rounding mode for the record.
  if (!exact_decimal_value_at_nearest(number.digits, -fraction, magnitude)) return false;
  value = number.negative ? -magnitude : magnitude;
  return true;
}

std::int32_t exact_integer(const ShortNumber& number) {
  const auto magnitude = static_cast<std::int32_t>(number.digits);  // below 10^8
  return number.negative ? -magnitude : magnitude;
}

// Converts a field of the common shape straight from its columns; false for any other field.
// It and its helpers are inlined into each instantiation of the fast path, as into one caller.
[[gnu::always_inline]] inline bool convert_short(const Column& column, const char* field,
                                                 const InputItem& item) {
  ShortNumber number;
  if (column.width > static_cast<std::int32_t>(kWordSize) ||
      !lex_short_number(field, column.width, number)) {
    return false;
  }
  if (column.kind == StepKind::kInteger && item.integer != nullptr) {
    if (number.fraction_digits >= 0) return false;
    *item.integer = exact_integer(number);
    return true;
  }
  if (column.kind == StepKind::kReal && item.real != nullptr) {
    return exact_real(number, column.digits, *item.real);
  }
  return false;
}

static_assert(kLineCheckOverread >= kWordSize);

// The digits of a field that line_fits_plan accepted, as a number, and its sign.
[[gnu::always_inline]] inline std::uint32_t planned_digits(const PlannedField& field,
                                                           const LineDigits& digits,
                                                           bool& negative) {
  const char* const end = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront + field.end;
  const std::uint64_t word = load_word(end - kWordSize) & field.bytes;
  negative = (word & kHighBits) != 0;
  std::uint64_t values = word & ~kHighBits;
  if (!field.integer) {
    // The point's byte is 0; the digits before it move up into its place.
    const std::uint64_t before = values & field.before_point;
    values = (values ^ before) | (before << 8);
  }
  return eight_digit_value(values);
}

[[gnu::always_inline]] inline std::int32_t planned_integer(const PlannedField& field,
                                                           const LineDigits& digits) {
  bool negative = false;
  const auto magnitude = static_cast<std::int32_t>(planned_digits(field, digits, negative));
  return negative ? -magnitude : magnitude;  // below 10^8
}

[[gnu::always_inline]] inline float planned_real(const PlannedField& field,
                                                 const LineDigits& digits) {
  bool negative = false;
  const std::uint32_t value = planned_digits(field, digits, negative);
  // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
  const float magnitude = static_cast<float>(static_cast<std::int32_t>(value)) / field.scale;
  return negative ? -magnitude : magnitude;
}

// Stores one converted field in its item: an integer field in an integer item, a real field in a
// real item, nothing in a checked-only item. An item of the other kind gives false, so that the
// walk reads the line again and reports it. The value is made only when it is stored.
template <class Integer, class Real>
[[gnu::always_inline]] inline bool store_field(const InputItem& item, bool integer_field,
                                               Integer&& integer, Real&& real) {
  if (integer_field) {
    if (item.integer != nullptr) {
      *item.integer = integer();
    } else if (item.real != nullptr) {
      return false;
    }
  } else if (item.real != nullptr) {
    *item.real = real();
  } else if (item.integer != nullptr) {
    return false;
  }
  return true;
}

// The number that the last `kCount` (1 to 8) of the 8 digit values in `values` stand for (the
// most significant in the lowest byte, zeros before them), in as few multiply steps as it needs.
template <std::int32_t kCount>
[[gnu::always_inline]] constexpr std::uint32_t last_digits_value(std::uint64_t values) {
  if constexpr (kCount <= 2) {
    const std::uint64_t pair = values >> 48;
    return static_cast<std::uint32_t>(((pair * (10 * 0x100 + 1)) >> 8) & 0xFF);
  } else if constexpr (kCount <= 4) {
    const std::uint64_t four = values >> 32;
    const std::uint64_t pairs = ((four * (10 * 0x100 + 1)) >> 8) & 0x00FF00FFu;
    return static_cast<std::uint32_t>(((pairs * (100 * 0x10000 + 1)) >> 16) & 0xFFFF);
  } else {
    return eight_digit_value(values);
  }
}
static_assert(last_digits_value<2>(0x0907000000000000u) == 79);
static_assert(last_digits_value<4>(0x0403020100000000u) == 1234);

// The digits of a fixed column's field that line_fits_plan accepted, as a number, and its sign:
// planned_digits with every mask known when the program is built.
template <FixedColumn kColumn>
[[gnu::always_inline]] inline std::uint32_t fixed_digits(const LineDigits& digits, bool& negative) {
  static_assert(kColumn.width >= 1 && kColumn.width <= kWordWidth);
  constexpr std::uint64_t kField = ~std::uint64_t{0} << (8 * (kWordWidth - kColumn.width));
  const char* const end = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront +
                          static_cast<std::size_t>(kColumn.end());
  const std::uint64_t word = load_word(end - kWordSize);
  negative = (word & (kField & kHighBits)) != 0;
  std::uint64_t values = word & (kField & kLowBits);
  constexpr bool kPoint = kColumn.kind == StepKind::kReal && kColumn.digits > 0;
  if constexpr (kPoint) {
    // The point's byte is 0; the digits before it move up into its place.
    constexpr std::uint64_t kBeforePoint =
        (std::uint64_t{1} << (8 * (kWordWidth - 1 - kColumn.digits))) - 1;
    const std::uint64_t before = values & kBeforePoint;
    values = (values ^ before) | (before << 8);
  }
  return last_digits_value<kColumn.width - (kPoint ? 1 : 0)>(values);
}

// Sets the item of a fixed column from its field; false for an item of the other kind.
template <FixedColumn kColumn>
[[gnu::always_inline]] inline bool put_fixed_field(const LineDigits& digits,
                                                   const InputItem& item) {
  bool negative = false;
  if constexpr (kColumn.kind == StepKind::kInteger) {
    if (item.integer == nullptr) return item.real == nullptr;
    const auto magnitude = static_cast<std::int32_t>(fixed_digits<kColumn>(digits, negative));
    *item.integer = negative ? -magnitude : magnitude;
  } else {
    if (item.real == nullptr) return item.integer == nullptr;
    constexpr float kScale = [] {
      float scale = 1.0f;
      for (std::int32_t d = 0; d < kColumn.digits; ++d) scale *= 10.0f;
      return scale;
    }();
    // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
    const float magnitude =
        static_cast<float>(static_cast<std::int32_t>(fixed_digits<kColumn>(digits, negative))) /
        kScale;
    *item.real = negative ? -magnitude : magnitude;
  }
  return true;
}

#if defined(KORVADELIN_WIDE_FIELDS)
// Four fields of a fixed line at once (AVX2): fields kFirst to kFirst + 3 (those beyond the line
// are left out), each in one 64-bit lane as the word that ends with its last column, converted
// by the steps of fixed_digits and put_fixed_field with each lane's masks and weights: digit
// pairs by multiply-add, then pairs of pairs, then the two halves.
template <const auto& kColumns, std::size_t kFirst>
struct FieldGroup {
  static constexpr std::size_t kCount = std::min<std::size_t>(4, kColumns.size() - kFirst);
  // A lane's constant for each field of the group, 0 beyond it.
  template <class Make>
  static constexpr std::array<std::uint64_t, 4> lanes(Make make) {
    std::array<std::uint64_t, 4> values{};
    for (std::size_t k = 0; k < kCount; ++k) values[k] = make(kColumns[kFirst + k]);
    return values;
  }
  static constexpr std::uint64_t field_bytes(const FixedColumn& column) {
    return ~std::uint64_t{0} << (8 * (kWordWidth - column.width));
  }
  static constexpr auto kValues =
      lanes([](const FixedColumn& column) { return field_bytes(column) & kLowBits; });
  static constexpr auto kSigns =
      lanes([](const FixedColumn& column) { return field_bytes(column) & kHighBits; });
  static constexpr bool has_point(const FixedColumn& column) {
    return column.kind == StepKind::kReal && column.digits > 0;
  }
  static constexpr auto kBeforePoint = lanes([](const FixedColumn& column) {
    return has_point(column) ? (std::uint64_t{1} << (8 * (kWordWidth - 1 - column.digits))) - 1
                             : std::uint64_t{0};
  });
  // 10^d in the lane's low half as a float's bits, 1.0 elsewhere.
  static constexpr auto kScales = lanes([](const FixedColumn& column) {
    float scale = 1.0f;
    for (std::int32_t d = 0; d < column.digits && column.kind == StepKind::kReal; ++d) {
      scale *= 10.0f;
    }
    return std::uint64_t{std::bit_cast<std::uint32_t>(1.0f)} << 32 |
           std::bit_cast<std::uint32_t>(scale);
  });
  static constexpr bool kAnyPoint = [] {
    for (std::size_t k = 0; k < kCount; ++k) {
      if (has_point(kColumns[kFirst + k])) return true;
    }
    return false;
  }();
  static constexpr bool kAnyReal = [] {
    for (std::size_t k = 0; k < kCount; ++k) {
      if (kColumns[kFirst + k].kind == StepKind::kReal) return true;
    }
    return false;
  }();
};

template <std::size_t kSize>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i lane_vector(
    const std::array<std::uint64_t, kSize>& lanes) {
  return _mm256_set_epi64x(static_cast<long long>(lanes[3]), static_cast<long long>(lanes[2]),
                           static_cast<long long>(lanes[1]), static_cast<long long>(lanes[0]));
}

// Converts the fields of one group and sets their kept items; false for an item of the wrong
// kind.
template <const auto& kColumns, std::size_t kFirst>
[[gnu::target("avx2"), gnu::always_inline]] inline bool put_field_group(
    const LineDigits& digits, std::span<const InputItem> items) {
  using Group = FieldGroup<kColumns, kFirst>;
  constexpr std::size_t kCount = Group::kCount;
  // A checked-only item's field is converted with the others and its value dropped.
  const char* const base = reinterpret_cast<const char*>(digits.bytes) + kDigitsFront - kWordSize;
  std::array<long long, 4> words{};
  for (std::size_t k = 0; k < kCount; ++k) {
    words[k] = static_cast<long long>(
        load_word(base + static_cast<std::size_t>(kColumns[kFirst + k].end())));
  }
  const __m256i word = _mm256_set_epi64x(words[3], words[2], words[1], words[0]);
  __m256i values = _mm256_and_si256(word, lane_vector(Group::kValues));
  if constexpr (Group::kAnyPoint) {
    const __m256i before = _mm256_and_si256(values, lane_vector(Group::kBeforePoint));
    values = _mm256_or_si256(_mm256_xor_si256(values, before), _mm256_slli_epi64(before, 8));
  }
  // Each lane's digits, the most significant in its lowest byte, zeros before them.
  const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x010A));
  const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  const __m256i magnitude = _mm256_add_epi64(_mm256_mul_epu32(fours, _mm256_set1_epi64x(10000)),
                                             _mm256_srli_epi64(fours, 32));
  const __m256i signs = _mm256_and_si256(word, lane_vector(Group::kSigns));
  const __m256i negative =
      _mm256_cmpgt_epi64(_mm256_sad_epu8(signs, _mm256_setzero_si256()), _mm256_setzero_si256());
  alignas(32) std::array<std::int32_t, 8> integers{};
  _mm256_store_si256(reinterpret_cast<__m256i*>(integers.data()),
                     _mm256_sub_epi64(_mm256_xor_si256(magnitude, negative), negative));
  alignas(32) std::array<float, 8> reals{};
  if constexpr (Group::kAnyReal) {
    // At most 7 digits: the digits and 10^d are floats exactly, and one division rounds.
    const __m256 quotient = _mm256_div_ps(_mm256_cvtepi32_ps(magnitude),
                                          _mm256_castsi256_ps(lane_vector(Group::kScales)));
    const __m256i sign_bits = _mm256_and_si256(negative, _mm256_set1_epi64x(0x80000000));
    _mm256_store_ps(reals.data(), _mm256_xor_ps(quotient, _mm256_castsi256_ps(sign_bits)));
  }
  for (std::size_t k = 0; k < kCount; ++k) {
    if (!store_field(
            items[kFirst + k], kColumns[kFirst + k].kind == StepKind::kInteger,
            [&] { return integers[2 * k]; }, [&] { return reals[2 * k]; })) {
      return false;
    }
  }
  return true;
}

// Every field of a fixed line, four at a time; false for an item of the wrong kind.
template <const auto& kColumns, std::size_t... kGroups>
[[gnu::target("avx2")]] bool put_field_groups(const LineDigits& digits,
                                              std::span<const InputItem> items,
                                              std::index_sequence<kGroups...>) {
  return (put_field_group<kColumns, 4 * kGroups>(digits, items) && ...);
}

template <const auto& kColumns>
bool put_fixed_fields_wide(const LineDigits& digits, std::span<const InputItem> items) {
  return put_field_groups<kColumns>(digits, items,
                                    std::make_index_sequence<(kColumns.size() + 3) / 4>{});
}
#endif

bool holds_line_end(const char* bytes, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\r') return true;
  }
  return false;
}

bool holds_field_stop(std::string_view field) {
  return field.find_first_of(",\r\n") != std::string_view::npos;
}

}  // namespace

RecordReader::RecordReader(UnitFile& file, ReadPath path, ReadObserver* observer)
    : file_(file),
      fast_(kFastPathBuilt && path == ReadPath::kFastWhenClean),
      observer_(observer),
      buffer_(std::make_unique<char[]>(kReadBufferSize + kLineCheckOverread)) {}

RecordReader::~RecordReader() = default;

bool RecordReader::refill(bool errors_fail) {
  if (file_ended_) return false;
  std::int64_t got = 0;
  if (deferred_error_ != 0) {
    got = -deferred_error_;
    deferred_error_ = 0;
  } else {
    got = file_.read(buffer_.get(), kReadBufferSize);
  }
  if (got > 0) {
    base_ += static_cast<std::int64_t>(end_);
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    if (observer_ != nullptr) observer_->bytes({buffer_.get(), end_});
    return true;
  }
  if (got == 0) {
    file_ended_ = true;
  } else if (errors_fail) {
    file_.fail_here(base_name(__FILE__), __LINE__, system_error_text(static_cast<int>(-got)));
  }
  // While fields and X steps take their bytes, a failing read counts as the end of the file.
  return false;
}

int RecordReader::peek(bool errors_fail) {
  if (begin_ == end_ && !refill(errors_fail)) return -1;
  return static_cast<unsigned char>(buffer_[begin_]);
}

// Takes the bytes after a line end: a CR is followed by an LF that belongs to it, if any. Fields
// behind the line end are shown to the observer at the line end.
#define KORVADELIN_LINE_END(c)        \
  do {                                \
    cut_line_ = lines_ + 1;           \
    cut_offset_ = offset_here();      \
    ++begin_;                         \
    line_end = true;                  \
    if ((c) == '\n') {                \
      ++lines_;                       \
    } else if (peek(false) == '\n') { \
      ++begin_;                       \
      ++lines_;                       \
    }                                 \
  } while (false)

void RecordReader::take_field(std::int32_t width, bool& line_end) {
  field_.clear();
  hit_end_of_file_ = false;
  if (line_end) {
    field_line_ = cut_line_;
    field_offset_ = cut_offset_;
    return;
  }
  field_line_ = lines_ + 1;
  field_offset_ = offset_here();
  const auto wanted = static_cast<std::size_t>(width);
  while (field_.size() < wanted) {
    int c = peek(false);
    if (c < 0) {
      hit_end_of_file_ = field_.empty();
      break;
    }
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      break;
    }
    if (c == ',') {
      ++begin_;
      break;
    }
    // Copy the run of ordinary bytes that the buffer holds in one go.
    std::size_t room = std::min(wanted - field_.size(), end_ - begin_);
    const char* start = buffer_.get() + begin_;
    std::size_t n = 0;
    while (n < room && start[n] != '\n' && start[n] != '\r' && start[n] != ',') ++n;
    field_.append(start, n);
    begin_ += n;
  }
  counted_ += field_.size();
}

void RecordReader::skip_columns(std::int32_t count, bool& line_end) {
  if (line_end) return;
  for (std::int32_t k = 0; k < count; ++k) {
    int c = peek(false);
    if (c < 0) return;
    if (c == '\n' || c == '\r') {
      KORVADELIN_LINE_END(c);
      return;
    }
    ++begin_;
    ++counted_;
  }
}

#undef KORVADELIN_LINE_END

void RecordReader::skip_rest_of_line() {
  // Here a CR and a comma are ordinary bytes: only an LF ends the line. The bytes passed over
  // are not counted characters of the record.
  hit_end_of_file_ = false;
  for (;;) {
    if (begin_ == end_ && !refill(true)) {
      hit_end_of_file_ = true;
      return;
    }
    const char* start = buffer_.get() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    if (lf != nullptr) {
      begin_ += static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
      ++lines_;
      return;
    }
    begin_ = end_;
  }
}

// A checked-only item converts its field as the step's kind says and drops the value.
RecordReader::FieldValue RecordReader::convert(StepKind kind, std::int32_t digits,
                                               std::string_view field,
                                               const InputItem& item) const {
  FieldValue value;
  try {
    if (kind == StepKind::kInteger && item.real == nullptr) {
      value.integer = read_integer_field(field);
      if (item.integer != nullptr) *item.integer = value.integer;
    } else if (kind == StepKind::kReal && item.integer == nullptr) {
      value.real = read_fixed_field(field, digits);
      if (item.real != nullptr) *item.real = value.real;
    } else {
      fail(KORVADELIN_HERE, std::string(kItemMismatchText));
    }
  } catch (RunFailure& failure) {
    failure.attach_unit(file_.unit(), UnitState::kOpen, file_.path());
    throw;
  }
  return value;
}

void RecordReader::observe_field(std::size_t index, StepKind kind, std::string_view text,
                                 const FieldValue& value, std::string_view failure) const {
  FieldSeen seen;
  seen.item = index;
  seen.kind = kind;
  seen.line = field_line_;
  seen.offset = field_offset_;
  seen.text = text;
  seen.failure = failure;
  if (failure.empty()) {
    seen.integer = value.integer;
    seen.real = value.real;
  }
  observer_->field(seen);
}

void RecordReader::convert_observed(std::size_t index, StepKind kind, std::int32_t digits,
                                    std::string_view field, const InputItem& item) const {
  FieldValue value;
  try {
    value = convert(kind, digits, field, item);
  } catch (const RunFailure& failure) {
    observe_field(index, kind, field, value, failure.text());
    throw;
  }
  observe_field(index, kind, field, value, {});
}

void RecordReader::observe_record_end(std::int64_t line, std::int64_t offset) const {
  observer_->record_end({line, offset, offset_here()});
}

bool RecordReader::bytes_left() { return peek(false) >= 0; }

void RecordReader::pass_rest() {
  begin_ = end_;
  while (refill(false)) begin_ = end_;
}

// Makes the buffer hold more than `length` bytes from the read position, by moving the unread
// bytes to the front and reading once. Only where the general walk would read again as well: the
// unread bytes hold no line end, so the walk could not finish the record with them.
bool RecordReader::hold_line(std::size_t length) {
  if (file_ended_ || deferred_error_ != 0) return false;
  char* const buffer = buffer_.get();
  const std::size_t held = end_ - begin_;
  if (std::memchr(buffer + begin_, '\n', held) != nullptr ||
      std::memchr(buffer + begin_, '\r', held) != nullptr) {
    return false;
  }
  std::memmove(buffer, buffer + begin_, held);
  base_ += static_cast<std::int64_t>(begin_);
  begin_ = 0;
  end_ = held;
  const std::int64_t got = file_.read(buffer + held, kReadBufferSize - held);
  if (got > 0) {
    end_ += static_cast<std::size_t>(got);
    if (observer_ != nullptr) observer_->bytes({buffer + held, static_cast<std::size_t>(got)});
  } else if (got == 0) {
    file_ended_ = true;
  } else {
    deferred_error_ = static_cast<int>(-got);
  }
  return end_ > length;
}

// Passes over the rest of a clean line of `length` columns, of which most lines hold only the
// line feed. Returns false when the end of the file ended it rather than a line feed.
inline bool RecordReader::pass_rest_of_line(std::size_t length) {
  const char* const rest = buffer_.get() + begin_ + length;
  if (*rest == '\n') {
    begin_ += length + 1;
    return true;
  }
  if (const void* lf = std::memchr(rest, '\n', end_ - begin_ - length); lf != nullptr) {
    begin_ = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.get()) + 1;
    return true;
  }
  begin_ = end_;
  skip_rest_of_line();  // the record has counted characters, so the end of the file ends it
  return false;
}

// The line at the read position when it fits `plan`, its digit values in `digits`; nullptr,
// having consumed nothing, otherwise.
const char* RecordReader::checked_line(const LinePlan& plan, LineDigits& digits) {
  if (end_ - begin_ <= plan.length && !hold_line(plan.length)) return nullptr;
  const char* const line = buffer_.get() + begin_;
  // The division of real fields is the exact step, which needs round-to-nearest.
  if (!rounds_to_nearest() || !line_fits_plan(plan, line, digits)) return nullptr;
  return line;
}

// The planned path: the whole line is checked at once, then every field of a kept item converts
// from its digits; the check has proved that the fields of checked-only items convert too.
// Returns false, having consumed nothing, for a line that does not fit the plan or an item of the
// wrong kind; the items it has set by then are all set again on the next path.
bool RecordReader::read_planned_line(const Layout& layout, std::span<const InputItem> items) {
  switch (layout.fixed) {
    case FixedLine::kUpperAirRecord:
      return read_fixed_line<kUpperAirRecordColumns, true>(layout.plan, items);
    case FixedLine::kSurfaceRecord:
      return read_fixed_line<kSurfaceRecordColumns, false>(layout.plan, items);
    default:
      break;
  }
  const LinePlan& plan = layout.plan;
  LineDigits digits;
  if (checked_line(plan, digits) == nullptr) return false;
  const PlannedField* field = plan.fields.data();
  for (const InputItem& item : items) {
    const PlannedField& planned = *field++;
    if (!store_field(
            item, planned.integer, [&] { return planned_integer(planned, digits); },
            [&] { return planned_real(planned, digits); })) {
      return false;
    }
  }
  pass_rest_of_line(plan.length);
  return true;
}

// The planned path of a fixed line: the same check and conversions, compiled for its columns.
template <const auto& kColumns, bool kFourAtATime>
bool RecordReader::read_fixed_line(const LinePlan& plan, std::span<const InputItem> items) {
  constexpr auto kLength = static_cast<std::size_t>(kColumns.back().end());
  if (plan.length != kLength) return false;
  if (end_ - begin_ <= kLength && !hold_line(kLength)) return false;
  LineDigits digits;
  if (!rounds_to_nearest() ||
      !line_of_length_fits_plan<kLength>(plan, buffer_.get() + begin_, digits)) {
    return false;
  }
  const auto convert_all = [&]<std::size_t... n>(std::index_sequence<n...>) {
#if defined(KORVADELIN_WIDE_FIELDS)
    // Four at a time where every field is usually kept: the surface line keeps 16 of its 50
    // fields, spread over 8 of its 13 groups of four, and one at a time takes fewer instructions.
    if (kFourAtATime && plan.wide) {
      return put_fixed_fields_wide<kColumns>(digits, items);
    }
#endif
    return (put_fixed_field<kColumns[n]>(digits, items[n]) && ...);
  };
  if (!convert_all(std::make_index_sequence<kColumns.size()>{})) return false;
  pass_rest_of_line(kLength);
  return true;
}

// The fast path. The line must reach past the layout's columns, with no line end in its skipped
// columns and fields of the common shape, or at least without a comma or line end in them: then
// every field holds exactly the bytes of its columns, as the walk would cut them. Returns false,
// having consumed nothing, when the line must take the general walk; the items it has set by then
// are all set again there.
template <bool kObserved>
bool RecordReader::read_clean_line(const Layout& layout, std::span<const InputItem> items) {
  const std::size_t count = items.size();
  if (count == 0 || count > layout.columns.size()) return false;
  const Column& last = layout.columns[count - 1];
  const auto length = static_cast<std::size_t>(last.offset + last.width + last.skip_after);
  if (length >= kReadBufferSize) return false;
  if (end_ - begin_ <= length && !hold_line(length)) return false;

  const char* const line = buffer_.get() + begin_;
  // The exact step of real fields needs round-to-nearest; in any other mode the general walk
  // converts every field.
  if (holds_line_end(line, layout.leading_skip) || !rounds_to_nearest()) return false;
  if constexpr (kObserved) {
    // The observer sees no field of a line that turns out to take the general walk.
    for (std::size_t k = 0; k < count; ++k) {
      const Column& column = layout.columns[k];
      const char* const field = line + column.offset;
      if (holds_field_stop({field, static_cast<std::size_t>(column.width)}) ||
          holds_line_end(field + column.width, column.skip_after)) {
        return false;
      }
    }
    field_line_ = lines_ + 1;
  }
  const std::int64_t start = offset_here();
  for (std::size_t k = 0; k < count; ++k) {
    const Column& column = layout.columns[k];
    const InputItem& item = items[k];
    const char* const field = line + column.offset;
    if constexpr (kObserved) {
      field_offset_ = start + column.offset;
      const std::string_view text(field, static_cast<std::size_t>(column.width));
      if (convert_short(column, field, item)) {
        // convert_short takes only an item of the field's kind, which holds the value.
        FieldValue value;
        if (item.integer != nullptr) value.integer = *item.integer;
        if (item.real != nullptr) value.real = *item.real;
        observe_field(k, column.kind, text, value, {});
      } else {
        convert_observed(k, column.kind, column.digits, text, item);
      }
      continue;
    }
    if (!convert_short(column, field, item)) {
      // An unusual field, or an item of the wrong kind: the general conversion reports it the
      // same way, unless a comma or a line end cuts the field.
      const std::string_view text(field, static_cast<std::size_t>(column.width));
      if (holds_field_stop(text)) return false;
      convert(column.kind, column.digits, text, item);
    }
    if (holds_line_end(field + column.width, column.skip_after)) return false;
  }

  const bool ended_by_lf = pass_rest_of_line(length);
  if constexpr (kObserved) {
    if (ended_by_lf) ++lines_;  // skip_rest_of_line counted its own
    observe_record_end(field_line_, start);
  }
  return true;
}

bool RecordReader::read_record(const Layout& layout, std::span<const InputItem> items) {
  if (fast_) {
    if (observer_ == nullptr) {
      if (layout.plan.length != 0 && items.size() == layout.plan.fields.size() &&
          read_planned_line(layout, items)) {
        return true;
      }
      if (read_clean_line<false>(layout, items)) return true;
    } else if (read_clean_line<true>(layout, items)) {
      return true;
    }
  }
  return read_walk(layout, items);
}

bool RecordReader::read_walk(const Layout& layout, std::span<const InputItem> items) {
  const std::int64_t record_line = lines_ + 1;
  const std::int64_t record_offset = offset_here();

  struct Visitor {
    RecordReader& reader;
    std::span<const InputItem> items;
    bool line_end = false;
    bool at_end_of_file = false;

    void skip(std::int32_t count) {
      if (!at_end_of_file) reader.skip_columns(count, line_end);
    }
    void data(const Step& step, std::size_t index) {
      if (at_end_of_file) return;
      reader.take_field(step.width, line_end);
      if (reader.hit_end_of_file_ && reader.counted_ == 0) {
        at_end_of_file = true;
        return;
      }
      if (reader.observer_ == nullptr) {
        reader.convert(step.kind, step.digits, reader.field_, items[index]);
      } else {
        reader.convert_observed(index, step.kind, step.digits, reader.field_, items[index]);
      }
    }
    void end_record() {
      if (at_end_of_file) return;
      if (!line_end) reader.skip_rest_of_line();
      reader.counted_ = 0;
      line_end = false;
    }
  };

  counted_ = 0;
  Visitor visit{*this, items};
  walk_layout(layout, items.size(), visit);
  if (visit.at_end_of_file) return false;
  if (!visit.line_end) {
    skip_rest_of_line();
    if (hit_end_of_file_ && counted_ == 0) return false;
  }
  if (observer_ != nullptr) observe_record_end(record_line, record_offset);
  return true;
}

}  // namespace korvadelin
