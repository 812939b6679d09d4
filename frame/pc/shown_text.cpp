#include "frame/pc/shown_text.h"

#include <cstdint>
#include <cstdio>

namespace kliv {
namespace {

// The length of the printable UTF-8 character at the start of s, or 0 when its first byte is
// to be escaped: C0 and C1 controls, DEL, overlong forms, surrogates and broken sequences.
std::size_t printableLength(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t c = b(0);
  if (c >= 0x20 && c < 0x7F) return 1;
  std::size_t n = 0;
  uint32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x80 && cp < 0xA0)) return 0;
  return n;
}

}  // namespace

std::string shownText(std::string_view text, std::size_t longest) {
  std::string out;
  std::size_t shown = 0, i = 0;
  while (i < text.size() && shown < longest) {
    const std::size_t n = printableLength(text.substr(i));
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[i])));
      out += escaped;
      ++i;
    }
    ++shown;
  }
  if (i < text.size()) {
    out += " ... (";
    out += std::to_string(text.size());
    out += " bytes)";
  }
  return out;
}

}  // namespace kliv
