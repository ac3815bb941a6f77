// FSL block output: the four identification lines and the level lines of one sounding, in the
// FSL rawinsonde text format, handed line by line to a sink.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "records/layout.h"
#include "records/record_writer.h"
#include "run/station_position.h"
#include "upperair/sounding.h"

namespace korvadelin {

// The month name of the identification line. It lives for the whole phase, since a block dated
// with a month outside 1 to 12 carries the name of the block before it.
class MonthName {
 public:
  void set_from_month(std::int32_t month);
  // Four characters, the last a blank; four blanks before any month has set it.
  std::string_view text() const { return text_; }

 private:
  std::string_view text_ = "    ";
};

// Where the lines of a block go: a reference to any callable taking (layout, items). It does
// not own the callable, which must outlive the call it is passed to.
class LineSink {
 public:
  template <class Callable>
  requires(!std::is_same_v<std::remove_cvref_t<Callable>, LineSink>)
      LineSink(Callable&& callable)  // NOLINT: implicit on purpose
      : target_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* target, const Layout& layout, std::span<const OutputItem> items) {
          (*static_cast<std::remove_reference_t<Callable>*>(target))(layout, items);
        }) {}

  void operator()(const Layout& layout, std::span<const OutputItem> items) const {
    call_(target_, layout, items);
  }

 private:
  void* target_;
  void (*call_)(void*, const Layout&, std::span<const OutputItem>);
};

// Everything one block is made of.
struct FslBlock {
  std::span<const Level> levels;  // at least one
  DateHour date;
  std::int32_t station = 0;  // of the record that closed the sounding
  StationPosition position;
};

// The numbers written where a block has no value: the header fields the system does not fill,
// and a level's wind code. The defaults are the converter's own; a reader that takes the FSL
// format with one missing value throughout gets 99999 in all three.
struct FslMissingValues {
  std::int32_t unfilled = 32767;  // the FSL format's code for a field not filled
  std::int32_t direction = kInvalidDirection;
  std::int32_t speed = kInvalidSpeed;
};

// Sets `month_name` from the block's month, then writes the block's (levels + 4) lines to `sink`.
void write_fsl_block(const FslBlock& block, MonthName& month_name, LineSink sink,
                     const FslMissingValues& missing = {});

}  // namespace korvadelin
