// Bytes typed at a terminal, decoded by the locale's character set into the
// BIOS character codes that the keyboard buffer holds: printable ASCII as
// typed, CR and LF as Enter (0Dh), DEL as Backspace (08h), other control
// characters as themselves, and any other character its code page 437 code
// where there is one, else 00h. A byte that cannot start or continue a
// character is dropped alone, and the bytes after it are read afresh.
#pragma once

#include <cstdint>
#include <cwchar>
#include <optional>
#include <string>

namespace frontend {

class KeyDecoder {
 public:
  // The key that this byte completes, if it completes one.
  std::optional<std::uint8_t> take(unsigned char byte);

 private:
  std::string pending_;  // the bytes of a character not yet complete
};

// The BIOS code of a character typed at a terminal.
std::uint8_t bios_code(wchar_t character);

}  // namespace frontend
