// Input bytes made safe to show: the raw text of an input (its lines, its file names) reaches a
// terminal and the HTML report only through this, so that a control byte in a station file can
// neither move the cursor nor hide text, and a byte that is not UTF-8 shows as what it is.
#pragma once

#include <string>
#include <string_view>

namespace korvadelin::qa {

// Appends `bytes` to `out` with every control byte (C0 but the tab, DEL, C1) and every byte that is
// not part of a well-formed UTF-8 sequence written as \xHH, two lowercase hex digits. A C1 control,
// U+0080 to U+009F, shows its two bytes: \xc2\x9b. Everything else, the backslash included, is
// kept as it is.
void append_visible(std::string& out, std::string_view bytes);
std::string visible_text(std::string_view bytes);

}  // namespace korvadelin::qa
