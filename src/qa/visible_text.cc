/*
 * Copies bytes to an output string in one pass from left to right, rewriting as \xHH those that a
 * terminal could act on or a decoder would reject. ASCII is decided byte by byte; from 0x80 up,
 * the length of the well-formed sequence at that place decides whether it is copied whole or
 * escaped. No state is kept between calls, so a character split over two calls comes out escaped.
 */
#include "qa/visible_text.h"

#include <cstddef>

namespace korvadelin::qa {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong form, no surrogate,
// nothing above U+10FFFF), or 0.
std::size_t sequence_length(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 with a second byte below A0 would be overlong, and ED with one above 9F a surrogate: ED
    // A0 80 would be U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, since byte(1) would read past the view when the lead is its last
  // byte.
  if (bytes.size() - at < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!is_continuation(byte(k))) return 0;
  }
  return length;
}

void append_escaped(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0FU];
}

}  // namespace

void append_visible(std::string& out, std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
        append_escaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++at;
      continue;
    }
    const std::size_t length = sequence_length(bytes, at);
    // C2 80 to C2 9F encode the C1 controls.
    const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
    if (length == 0) {
      append_escaped(out, byte);
      // Passing one byte only keeps a good character after a broken lead: E2 41 gives \xe2A.
      ++at;
    } else if (c1) {
      append_escaped(out, byte);
      append_escaped(out, static_cast<unsigned char>(bytes[at + 1]));
      at += 2;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
}

std::string visible_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_visible(out, bytes);
  return out;
}

}  // namespace korvadelin::qa
