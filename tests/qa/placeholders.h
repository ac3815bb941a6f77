// The placeholders of a catalogue template, for the tests that hold both languages of every entry
// to the same facts.
#pragma once

#include <cctype>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace korvadelin::qa {

// The names of the placeholders in `words`, nested ones included.
inline std::set<std::string> placeholder_names(std::string_view words) {
  std::set<std::string> names;
  for (std::size_t open = words.find('{'); open != std::string_view::npos;
       open = words.find('{', open + 1)) {
    std::size_t end = open + 1;
    while (end < words.size() &&
           (std::islower(static_cast<unsigned char>(words[end])) != 0 || words[end] == '_')) {
      ++end;
    }
    names.emplace(words.substr(open + 1, end - open - 1));
  }
  return names;
}

}  // namespace korvadelin::qa
