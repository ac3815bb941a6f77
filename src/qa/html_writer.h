// The HTML of the report as it is built: text is escaped as it is appended, and markup goes in only
// through raw() or the element helpers, so that no caller escapes by hand and none can forget to.
#pragma once

#include <string>
#include <string_view>

namespace korvadelin::qa {

class HtmlWriter {
 public:
  // Text, with &, <, >, " and ' escaped: safe in element content and in attribute values. Control
  // bytes and bytes that are not UTF-8 show as \xHH (visible_text).
  HtmlWriter& text(std::string_view text);
  // Markup the caller vouches for: tags, entities, and numbers written by number().
  HtmlWriter& raw(std::string_view markup);
  // ` name="value"`, the value escaped.
  HtmlWriter& attribute(std::string_view name, std::string_view value);
  // `<tag>text</tag>`, the text escaped; `open` is the whole opening tag.
  HtmlWriter& element(std::string_view open, std::string_view text, std::string_view close);

  const std::string& html() const { return html_; }
  // Hands over what is built and starts afresh.
  std::string take();

 private:
  std::string html_;
};

}  // namespace korvadelin::qa
