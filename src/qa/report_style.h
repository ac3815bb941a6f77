// The style sheet of the HTML report, inlined into the page: screen and print, with the fonts
// that show Traditional Chinese.
#pragma once

#include <string_view>

namespace korvadelin::qa {

std::string_view report_style();

}  // namespace korvadelin::qa
