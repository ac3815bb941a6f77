// Splitting a line of AERMET's files, or of the sector file, into its blank-separated words.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace korvadelin::aermet {

inline std::vector<std::string_view> words_of(std::string_view line,
                                              std::string_view blanks = " \t\r") {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(blanks, at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
    words.push_back(line.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace korvadelin::aermet
