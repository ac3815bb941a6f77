/*
 * Puts a line's English and Chinese words together in the forms the summary and the report need.
 */
#include "qa/line_renderers.h"

namespace korvadelin::qa {

std::string summary_lines(LineCode id, Facts facts) {
  return line_text(id, Language::kEnglish, facts) + '\n' +
         line_text(id, Language::kChinese, facts) + '\n';
}

std::string side_by_side(LineCode id, Facts facts) {
  return line_text(id, Language::kEnglish, facts) + ' ' + line_text(id, Language::kChinese, facts);
}

void heading_words(HtmlWriter& w, LineCode id, Facts facts) {
  // Facts filled into the words skip escaping as well, so they must not hold markup characters.
  w.raw(line_text(id, Language::kEnglish, facts))
      .raw(" <span class=\"zh\">")
      .raw(line_text(id, Language::kChinese, facts))
      .raw("</span>");
}

}  // namespace korvadelin::qa
