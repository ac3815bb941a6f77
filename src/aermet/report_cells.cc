#include "aermet/report_cells.h"

namespace korvadelin::aermet {

using qa::HtmlWriter;
using W = qa::LineCode;

// English and its Chinese in one cell or heading.
void both(HtmlWriter& w, const qa::Bilingual& words) {
  w.text(words.english).element(" <span class=\"zh\" lang=\"zh-Hant\">", words.chinese, "</span>");
}
void both(HtmlWriter& w, W word, qa::Facts facts) { both(w, qa::phrase(word, facts)); }

void open_section(HtmlWriter& w, std::string_view id, W title) {
  w.raw("<section").attribute("id", id).raw("><h2>");
  both(w, title);
  w.raw("</h2>\n");
}

}  // namespace korvadelin::aermet
