// The report's HTML writer escapes all text it is given, and the report passes file names and
// reasons through it.
#include "qa/html_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "qa/html_report.h"
#include "qa/summary.h"
#include "qa/verdict.h"

namespace korvadelin::qa {
namespace {

// Checks that HtmlWriter passes raw markup through unchanged while text, attribute values and
// element contents are escaped, then that render_report does the same for hostile characters in
// both file names.
TEST(HtmlWriter, EscapesTextAndAttributesButNotMarkup) {
  HtmlWriter w;
  w.raw("<p").attribute("title", "a \"b\" & 'c'").raw(">");
  w.text("x < y && z > 'q' \"r\"").element("<b>", "<i>", "</b>").raw("</p>");
  EXPECT_EQ(w.html(),
            "<p title=\"a &quot;b&quot; &amp; &#39;c&#39;\">x &lt; y &amp;&amp; z &gt; &#39;q&#39; "
            "&quot;r&quot;<b>&lt;i&gt;</b></p>");
  // take hands over the finished page and leaves the writer empty, so html must be compared before
  // it.
  const std::string taken = w.take();
  EXPECT_TRUE(taken.ends_with("</b></p>"));
  EXPECT_TRUE(w.html().empty());
}

TEST(HtmlWriter, TheReportEscapesFileNames) {
  const SurfaceStats surface;
  const UpperAirStats upper_air;
  const CheckResult result{"<script>&'sf\".txt", "up<br>.txt", surface, upper_air};
  const std::string html = render_report(result, assess(result));
  // The search covers the whole page, so a bare script tag in the report's own markup would fail
  // this too.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("up<br>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;&amp;&#39;sf&quot;.txt"), std::string::npos);
  EXPECT_NE(html.find("up&lt;br&gt;.txt"), std::string::npos);
}

}  // namespace
}  // namespace korvadelin::qa
