// Escaping for messages.
#include "pc/escaped.h"

#include <cstddef>

namespace pc {
namespace {

bool continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character that starts `text`, or 0 when it starts
// no character, or a control character of the C1 set (U+0080 to U+009F).
std::size_t character_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  // The lead byte's length and the range its second byte must be in, which
  // keeps out overlong forms, surrogates and code points past U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead == 0xC2) low = 0xA0;  // U+0080 to U+009F are the C1 controls
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!continuation(byte(i))) return 0;
  return length;
}

// The letter of the escapes a reader knows best: \n, \t, \r and \\.
char escape_letter(unsigned char byte) {
  switch (byte) {
    case '\n': return 'n';
    case '\t': return 't';
    case '\r': return 'r';
    case '\\': return '\\';
    default: return '\0';
  }
}

}  // namespace

std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string result;
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0x80 ? character_length(text) : 0;
    if (length > 0) {
      result += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    if (const char letter = escape_letter(lead); letter != '\0') {
      result += {'\\', letter};
    } else if (lead >= 0x20 && lead < 0x7F) {
      result += text[0];
    } else {
      result += {'\\', 'x', kHex[lead >> 4], kHex[lead & 0x0F]};
    }
    text.remove_prefix(1);
  }
  return result;
}

}  // namespace pc
