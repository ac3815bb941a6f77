// korvadelin-aermet's console messages, each an English line followed by its Traditional Chinese
// line, and the few word helpers the messages share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvadelin::aermet {

// One console message on standard output: the English line, then its Traditional Chinese line.
void say(std::string_view english, std::string_view chinese);

std::string count_text(std::int64_t n);

// The names separated by ", ".
std::string joined(const std::vector<std::string>& names);

}  // namespace korvadelin::aermet
