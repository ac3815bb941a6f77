// The destinations that a record read fills: an integer for an I field, a real for an F field.
#pragma once

#include <cstdint>

namespace korvadelin {

// A checked-only item has none: its I or F field is read and must convert as any other, failing
// alike, but its value is dropped, so that a line whose check proved every field converts need
// not convert it at all. An observer is still shown its value.
struct InputItem {
  InputItem(std::int32_t& target) : integer(&target) {}  // NOLINT: implicit on purpose
  InputItem(float& target) : real(&target) {}            // NOLINT: implicit on purpose
  static InputItem checked_only() { return InputItem(); }
  bool kept() const { return integer != nullptr || real != nullptr; }
  std::int32_t* integer = nullptr;
  float* real = nullptr;

 private:
  InputItem() = default;
};

}  // namespace korvadelin
