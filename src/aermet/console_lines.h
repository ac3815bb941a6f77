// korvadelin-aermet's console messages, each an English line followed by its Traditional Chinese
// line, and the few word helpers the messages share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qa/lines.h"

namespace korvadelin::aermet {

// One console message on standard output: the English line, then its Traditional Chinese line.
void say(std::string_view english, std::string_view chinese);
// The same for a line of the catalogue, filled from `facts`.
void say(qa::LineCode id, qa::Facts facts = {});

// A line of the catalogue in both languages as korvadelin-aermet shows it: the English words, then
// the Chinese ones on a line of their own, indented by two spaces (no closing newline).
std::string both_languages(qa::LineCode id, qa::Facts facts = {});

std::string count_text(std::int64_t n);

// The names separated by ", ".
std::string joined(const std::vector<std::string>& names);

}  // namespace korvadelin::aermet
