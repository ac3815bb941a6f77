// The reviewer's page's words in its cells and headings: a phrase of the catalogue of lines, in
// English and then in Chinese, written escaped. Shared by the page's sections.
#pragma once

#include <string_view>

#include "qa/html_writer.h"
#include "qa/lines.h"

namespace korvadelin::aermet {

// English and its Chinese in one cell or heading.
void both(qa::HtmlWriter& w, const qa::Bilingual& words);
void both(qa::HtmlWriter& w, qa::LineCode word, qa::Facts facts = {});

// Opens a section of the page with `id` and its heading.
void open_section(qa::HtmlWriter& w, std::string_view id, qa::LineCode title);

}  // namespace korvadelin::aermet
