// The pieces every section of the reviewer's page is made of: English with its Chinese beside it,
// a section's opening with its heading, and a row of a key and its value.
#pragma once

#include <string>
#include <string_view>

#include "qa/html_writer.h"
#include "qa/lines.h"

namespace korvadelin::aermet::page {

// English and its Chinese in one cell or heading, both escaped.
void both(qa::HtmlWriter& w, const qa::Bilingual& words);
void both(qa::HtmlWriter& w, qa::LineCode word, qa::Facts facts = {});

// "<section id=…><h2>title</h2>"; the section's writer closes it.
void open_section(qa::HtmlWriter& w, std::string_view id, qa::LineCode title);

// A table row: the key's words, then the value.
void row(qa::HtmlWriter& w, qa::LineCode key, const std::string& value);
void row(qa::HtmlWriter& w, qa::LineCode key, const qa::Bilingual& value);

// The words as markup, for a chart's caption.
std::string caption_of(const qa::Bilingual& words);

}  // namespace korvadelin::aermet::page
