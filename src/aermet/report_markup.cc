#include "aermet/report_markup.h"

namespace korvadelin::aermet::page {

void both(qa::HtmlWriter& w, const ReportWords& words) {
  w.text(words.english).element(" <span class=\"zh\" lang=\"zh-Hant\">", words.chinese, "</span>");
}

void both(qa::HtmlWriter& w, ReportWord word, std::initializer_list<qa::ReasonFact> facts) {
  both(w, report_words(word, facts));
}

void open_section(qa::HtmlWriter& w, std::string_view id, ReportWord title) {
  w.raw("<section").attribute("id", id).raw("><h2>");
  both(w, title);
  w.raw("</h2>\n");
}

void row(qa::HtmlWriter& w, ReportWord key, const std::string& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.element("</th><td>", value, "</td></tr>");
}

void row(qa::HtmlWriter& w, ReportWord key, const ReportWords& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.raw("</th><td>");
  both(w, value);
  w.raw("</td></tr>");
}

std::string caption_of(const ReportWords& words) {
  qa::HtmlWriter w;
  both(w, words);
  return w.take();
}

}  // namespace korvadelin::aermet::page
