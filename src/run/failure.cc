/*
 * Throws run-time failures and words them in two lines. A unit can be attached after construction,
 * and the location line is put together only when asked for, so it shows the unit known by then.
 */
#include "run/failure.h"

#include <cstring>

namespace korvadelin {

void RunFailure::attach_unit(int unit, UnitState state, std::string_view path) {
  if (unit_state_ != UnitState::kNone) return;
  unit_ = unit;
  unit_state_ = state;
  path_ = path;
}

std::string RunFailure::location_line() const {
  std::string line = "At line " + std::to_string(where_.line) + " of file " + where_.file;
  switch (unit_state_) {
    case UnitState::kNone:
      break;
    case UnitState::kNotOpen:
      line += " (unit = " + std::to_string(unit_) + ")";
      break;
    case UnitState::kOpen:
      line += " (unit = " + std::to_string(unit_) + ", file = '" + path_ + "')";
      break;
  }
  return line;
}

std::string RunFailure::error_line() const { return "Runtime error: " + text_; }

void fail(SourcePlace where, std::string text) { throw RunFailure(where, std::move(text)); }

std::string system_error_text(int error_number) { return std::strerror(error_number); }

}  // namespace korvadelin
