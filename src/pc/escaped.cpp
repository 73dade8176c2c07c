// Escaping text for a one-line message.
#include "pc/escaped.h"

#include <cstdio>

namespace pc {
namespace {

// The C escape of a control character, or none.
char letter(unsigned char c) {
  switch (c) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\t': return 't';
    case '\n': return 'n';
    case '\v': return 'v';
    case '\f': return 'f';
    case '\r': return 'r';
    case '\\': return '\\';
    default: return '\0';
  }
}

void append_hex(std::string& shown, unsigned char c) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02x", c);
  shown += hex;
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (const char escape = letter(c); escape != '\0') {
      shown += '\\';
      shown += escape;
    } else if (c < 0x20 || c == 0x7f) {
      append_hex(shown, c);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // U+0080 to U+009F
      append_hex(shown, c);
      append_hex(shown, next);
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

}  // namespace pc
