// The catalogue of lines (lines.h) as korvadelin-qa's summary and report show it: the English words
// and then the Chinese ones, on lines of their own in the summary, side by side in the report.
#pragma once

#include <string>

#include "qa/html_writer.h"
#include "qa/lines.h"

namespace korvadelin::qa {

// Two lines of the summary: the English words, then the Chinese ones, each with its newline.
std::string summary_lines(LineCode id, Facts facts = {});

// The English words and the Chinese ones after a space, as one text, for a label or a legend.
std::string side_by_side(LineCode id, Facts facts = {});

// A heading of the report: the English words, then the Chinese ones in a span of the Chinese
// style, both written as they stand (the catalogue's words carry no markup).
void heading_words(HtmlWriter& w, LineCode id, Facts facts = {});

}  // namespace korvadelin::qa
