/*
 * Holds the HTML report's style sheet as one string literal and hands out a view of it, which
 * stays valid for the whole run.
 */
#include "qa/report_style.h"

namespace korvadelin::qa {
namespace {

// The class names are a contract with the code that writes the page: the series charts use legend,
// axis and grid, and a renamed selector silently loses its styling. In print the verdict swaps
// white text on colour for black text and a border, since browsers commonly leave backgrounds out
// and white text would vanish.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light; }
body { font-family: system-ui, "Noto Sans CJK TC", "AR PL UMing TW", sans-serif; margin: 24px;
       color: #1b1b1b; background: #fff; max-width: 1160px; }
h1 { font-size: 1.6em; margin: 0 0 8px; }
h2 { font-size: 1.25em; border-bottom: 1px solid #ccc; padding-bottom: 4px; margin-top: 32px; }
.files { color: #444; margin: 0 0 8px; }
.verdict { display: inline-block; font-weight: bold; padding: 4px 14px; border-radius: 4px;
           color: #fff; }
.verdict-pass { background: #1a7f37; }
.verdict-warn { background: #b35900; }
.verdict-fail { background: #b3261e; }
figure { margin: 16px 0; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg { max-width: 100%; height: auto; font-size: 12px; }
svg text { fill: #1b1b1b; }
.axis line, .axis path { stroke: #333; }
.grid { stroke: #e2e2e2; }
.legend { color: #444; font-size: 0.9em; margin: 4px 0; }
.swatch { display: inline-block; width: 12px; height: 12px; margin: 0 4px 0 12px;
          vertical-align: middle; border: 1px solid #999; }
table { border-collapse: collapse; width: 100%; font-size: 0.92em; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: left; vertical-align: top; }
th { background: #f2f2f2; }
.zh { color: #555; }
.profiles { display: flex; flex-wrap: wrap; gap: 12px; }
@media print {
  body { margin: 0; max-width: none; }
  figure, section { break-inside: avoid; }
  .verdict { border: 2px solid #000; color: #000; background: none; }
}
)";

}  // namespace

std::string_view report_style() { return kStyle; }

}  // namespace korvadelin::qa
