// The fill of an isolated missing wind: an hour whose wind speed or direction was not observed,
// between an hour before and an hour after that both have an observed wind (not a calm), gets
// the mean of the two, the direction along the shorter arc. Linear interpolation rather than
// persistence, since for one hour between two observed ones the mean of both is the estimate
// that leans to neither. Longer gaps stay missing, and every fill is reported, so that the
// substituted hours can be listed. The hours pass through with one hour of delay; memory stays
// the same whatever the number of hours.
#pragma once

#include <cstdint>
#include <optional>

#include "aermet/surface_items.h"
#include "surface/surface_hour.h"

namespace korvadelin::aermet {

// One hour on its way to AERMET's surface file, and what the fill gave it.
struct FilledHour {
  SurfaceRecord record;
  AermetSurfaceLines lines;
  bool speed_filled = false;
  bool direction_filled = false;
};

class WindFill {
 public:
  // `enabled` false: every hour passes as it is (--no-fill).
  explicit WindFill(bool enabled) : enabled_(enabled) {}

  // Takes the next hour in file order, and hands `write(const FilledHour&)` the hour before it,
  // now that the hour after that one is known.
  template <class Write>
  void push(const SurfaceRecord& record, const AermetSurfaceLines& lines, Write&& write) {
    if (pending_) {
      fill_pending(&lines, record);
      write(static_cast<const FilledHour&>(*pending_));
      before_ = *pending_;
    }
    pending_ = FilledHour{record, lines};
  }

  // Hands `write` the last hour, which has no hour after it and is never filled.
  template <class Write>
  void finish(Write&& write) {
    if (pending_) write(static_cast<const FilledHour&>(*pending_));
    pending_.reset();
  }

 private:
  void fill_pending(const AermetSurfaceLines* next_lines, const SurfaceRecord& next);

  bool enabled_;
  std::optional<FilledHour> before_;
  std::optional<FilledHour> pending_;
};

}  // namespace korvadelin::aermet
