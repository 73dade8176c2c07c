// Typed bytes to BIOS character codes, by the locale's character set.
#include "frontend/key_decoder.h"

#include "frontend/cp437.h"

namespace frontend {

// Read as char32_t, which is unsigned on every machine (wchar_t is signed on
// x86-64 and unsigned on aarch64).
std::uint8_t bios_code(wchar_t character) {
  const auto code = static_cast<char32_t>(character);
  if (code == U'\n' || code == U'\r') return 0x0D;
  if (code == 0x7F) return 0x08;
  if (code < 0x80) return static_cast<std::uint8_t>(code);
  return cp437_code(code);
}

std::optional<std::uint8_t> KeyDecoder::take(unsigned char byte) {
  pending_ += static_cast<char>(byte);
  while (!pending_.empty()) {
    std::mbstate_t state{};
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, pending_.data(), pending_.size(), &state);
    if (used == static_cast<std::size_t>(-2)) return std::nullopt;  // more bytes to come
    if (used == static_cast<std::size_t>(-1)) {  // not a character: drop its first byte
      pending_.erase(0, 1);
      continue;
    }
    pending_.erase(0, used == 0 ? 1 : used);  // 0: the NUL character
    return bios_code(character);
  }
  return std::nullopt;
}

}  // namespace frontend
