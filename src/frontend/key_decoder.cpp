// Typed bytes to BIOS character codes, by the locale's character set.
#include "frontend/key_decoder.h"

#include "frontend/cp437.h"

namespace frontend {
namespace {

constexpr char kEscape = '\x1b';

// The bytes of a control sequence, ESC [ parameters intermediates final.
bool parameter(char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool intermediate(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool final_byte(char byte) { return byte >= 0x40 && byte <= 0x7E; }

enum class Step { kGoesOn, kEnds, kBreaksOff };

// What `byte` does to the escape sequence `begun`. The sequences keys send:
// ESC [ parameters intermediates final, ESC O final, and the Linux
// console's function keys, ESC [ [ final.
Step next_in_sequence(const std::string& begun, char byte) {
  if (begun.size() == 1) return byte == '[' || byte == 'O' ? Step::kGoesOn : Step::kBreaksOff;
  if (begun == "\x1b[" && byte == '[') return Step::kGoesOn;
  if (begun[1] == 'O' || begun == "\x1b[[")
    return final_byte(byte) ? Step::kEnds : Step::kBreaksOff;
  if (parameter(byte) && !intermediate(begun.back())) return Step::kGoesOn;
  if (intermediate(byte)) return Step::kGoesOn;
  return final_byte(byte) ? Step::kEnds : Step::kBreaksOff;
}

}  // namespace

// Read as char32_t, which is unsigned on every machine (wchar_t is signed on
// x86-64 and unsigned on aarch64).
std::uint8_t bios_code(wchar_t character) {
  const auto code = static_cast<char32_t>(character);
  if (code == U'\n' || code == U'\r') return 0x0D;
  if (code == 0x7F) return 0x08;
  if (code < 0x80) return static_cast<std::uint8_t>(code);
  return cp437_code(code);
}

KeyDecoder::Keys KeyDecoder::take(unsigned char byte) {
  const char next = static_cast<char>(byte);
  if (in_sequence()) {
    switch (next_in_sequence(pending_, next)) {
      case Step::kGoesOn:
        pending_ += next;
        return {};
      case Step::kEnds:
        pending_.clear();
        return {kExtendedKey};
      case Step::kBreaksOff: {
        Keys keys = flush();
        const Keys own = take(byte);
        keys.insert(keys.end(), own.begin(), own.end());
        return keys;
      }
    }
  }
  if (next == kEscape) {
    pending_.assign(1, kEscape);  // a character begun before it is dropped
    return {};
  }
  pending_ += next;
  while (!pending_.empty()) {
    std::mbstate_t state{};
    wchar_t character = 0;
    const std::size_t used = std::mbrtowc(&character, pending_.data(), pending_.size(), &state);
    if (used == static_cast<std::size_t>(-2)) return {};  // more bytes to come
    if (used == static_cast<std::size_t>(-1)) {  // not a character: drop its first byte
      pending_.erase(0, 1);
      continue;
    }
    pending_.erase(0, used == 0 ? 1 : used);  // 0: the NUL character
    return {bios_code(character)};
  }
  return {};
}

KeyDecoder::Keys KeyDecoder::flush() {
  Keys keys;
  if (in_sequence())
    for (const char byte : pending_) keys.push_back(bios_code(static_cast<unsigned char>(byte)));
  pending_.clear();
  return keys;
}

}  // namespace frontend
