// The tables behind the catalogue of lines (lines.h), one per program area; each holds a run of
// consecutive codes in code order, which it checks when it is compiled.
#pragma once

#include <array>
#include <span>

#include "qa/lines.h"

namespace korvadelin::qa {

std::span<const LineEntry> aermet_lines();
std::span<const LineEntry> check_lines();
std::span<const LineEntry> qa_lines();
std::span<const LineEntry> report_lines();

// Whether `table` holds the codes from its first one on, one after another.
template <std::size_t N>
constexpr bool consecutive(const std::array<LineEntry, N>& table) {
  for (std::size_t k = 1; k < N; ++k) {
    if (static_cast<std::size_t>(table[k].id) != static_cast<std::size_t>(table[0].id) + k) {
      return false;
    }
  }
  return true;
}

}  // namespace korvadelin::qa
