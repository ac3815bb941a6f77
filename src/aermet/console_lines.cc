/*
 * Lays out each message as an English line above an indented Chinese one; the catalogue form of
 * say goes through both_languages, so printed messages and returned text share one layout.
 */
#include "aermet/console_lines.h"

#include "run/console.h"

namespace korvadelin::aermet {

void say(std::string_view english, std::string_view chinese) {
  write_unchecked(kStdout, std::string(english) + "\n  " + std::string(chinese) + "\n");
}

std::string both_languages(qa::LineCode id, qa::Facts facts) {
  return qa::line_text(id, qa::Language::kEnglish, facts) + "\n  " +
         qa::line_text(id, qa::Language::kChinese, facts);
}

void say(qa::LineCode id, qa::Facts facts) {
  write_unchecked(kStdout, both_languages(id, facts) + "\n");
}

std::string count_text(std::int64_t n) { return std::to_string(n); }

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  // {"a", "b"} gives "a, b"; an empty list gives "".
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace korvadelin::aermet
