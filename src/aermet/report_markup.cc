/*
 * The bilingual markup that the page's sections share: phrases, table rows, captions and section
 * openings, with the phrase writer at the base of the others.
 */
#include "aermet/report_markup.h"

namespace korvadelin::aermet::page {

void both(qa::HtmlWriter& w, const qa::Bilingual& words) {
  w.text(words.english).element(" <span class=\"zh\" lang=\"zh-Hant\">", words.chinese, "</span>");
}

void both(qa::HtmlWriter& w, qa::LineCode word, qa::Facts facts) {
  both(w, qa::phrase(word, facts));
}

// Leaves the section open; the caller writes the closing tag after its content.
void open_section(qa::HtmlWriter& w, std::string_view id, qa::LineCode title) {
  w.raw("<section").attribute("id", id).raw("><h2>");
  both(w, title);
  w.raw("</h2>\n");
}

void row(qa::HtmlWriter& w, qa::LineCode key, const std::string& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.element("</th><td>", value, "</td></tr>");
}

void row(qa::HtmlWriter& w, qa::LineCode key, const qa::Bilingual& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.raw("</th><td>");
  both(w, value);
  w.raw("</td></tr>");
}

// Uses a writer of its own, so nothing reaches the page until the caller places the string.
std::string caption_of(const qa::Bilingual& words) {
  qa::HtmlWriter w;
  both(w, words);
  return w.take();
}

}  // namespace korvadelin::aermet::page
