/*
 * Appends markup and escaped text to one string that grows until take() empties it. The appending
 * calls return the writer, so they can be chained in page order.
 */
#include "qa/html_writer.h"

#include <utility>

#include "qa/visible_text.h"

namespace korvadelin::qa {

HtmlWriter& HtmlWriter::text(std::string_view text) {
  // Unprintable bytes are made visible first and the result is escaped afterwards, so whatever
  // visible_text produces is escaped too.
  for (const char c : visible_text(text)) {
    switch (c) {
      case '&':
        html_ += "&amp;";
        break;
      case '<':
        html_ += "&lt;";
        break;
      case '>':
        html_ += "&gt;";
        break;
      case '"':
        html_ += "&quot;";
        break;
      case '\'':
        html_ += "&#39;";
        break;
      default:
        html_ += c;
    }
  }
  return *this;
}

HtmlWriter& HtmlWriter::raw(std::string_view markup) {
  html_ += markup;
  return *this;
}

HtmlWriter& HtmlWriter::attribute(std::string_view name, std::string_view value) {
  html_ += ' ';
  html_ += name;
  html_ += "=\"";
  // Escaping the quotes keeps a value from ending its attribute early.
  text(value);
  html_ += '"';
  return *this;
}

HtmlWriter& HtmlWriter::element(std::string_view open, std::string_view text,
                                std::string_view close) {
  return raw(open).text(text).raw(close);
}

// The exchange leaves a definite empty string, which a plain move would not promise, so the writer
// can be used again at once.
std::string HtmlWriter::take() { return std::exchange(html_, std::string()); }

}  // namespace korvadelin::qa
