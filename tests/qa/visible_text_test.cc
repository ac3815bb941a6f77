// Input bytes shown on the console and in the HTML: control bytes and bytes that are not UTF-8
// are written as \xHH, well-formed text is kept byte for byte.
#include "qa/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "qa/html_writer.h"

namespace korvadelin::qa {
namespace {

TEST(VisibleText, EscapesControlsAndMalformedUtf8Only) {
  struct Case {
    std::string bytes, shown;
  };
  const Case cases[] = {
      {"  46750 2015", "  46750 2015"},
      {"a\tb", "a\tb"},                                              // the tab is kept
      {"\x1b[2J46750", "\\x1b[2J46750"},                             // ESC of a terminal sequence
      {std::string("a\0b", 3), "a\\x00b"},                           // NUL
      {"a\rb\nc\x7f", "a\\x0db\\x0ac\\x7f"},                         // CR, LF, DEL
      {"\xc2\x9b\x31m", "\\xc2\\x9b1m"},                             // C1 CSI, U+009B, then "1m"
      {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},  // U+00A0 is no control
      {"地面 測站", "地面 測站"},
      {"\xf0\x9f\x8c\xa7", "\xf0\x9f\x8c\xa7"},      // four bytes, U+1F327
      {"\xff\xfe", "\\xff\\xfe"},                    // never UTF-8
      {"\xe5\x9c", "\\xe5\\x9c"},                    // cut sequence at the end
      {"\xe5\x9c\x61", "\\xe5\\x9ca"},               // cut sequence before an "a"
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // surrogate U+D800
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"\x80", "\\x80"},                             // lone continuation byte
      {"C:\\x1b", "C:\\x1b"},                        // a backslash stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(visible_text(c.bytes), c.shown);
  }
}

TEST(VisibleText, TheHtmlWriterShowsTheSameEscapeAsText) {
  HtmlWriter w;
  w.text("<\x1b[31m>\xff").attribute("title", "\x07");
  EXPECT_EQ(w.html(), "&lt;\\x1b[31m&gt;\\xff title=\"\\x07\"");
}

}  // namespace
}  // namespace korvadelin::qa
