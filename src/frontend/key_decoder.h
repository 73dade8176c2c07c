// Bytes typed at a terminal, decoded into the BIOS character codes that the
// keyboard buffer holds, the same in both terminal modes: printable ASCII as
// typed, CR and LF as Enter (0Dh), DEL as Backspace (08h), other control
// characters as themselves, and any other character its code page 437 code
// where there is one, else 00h, by the locale's character set. The escape
// sequence of a cursor, function or other special key (ESC [ ... or ESC O x)
// is one key, the system's extended key 00h; an Esc not followed at once by
// the rest of a sequence is the Esc key (1Bh), and the bytes after it are
// typed as they are. A byte that cannot start or continue a character is
// dropped alone, and the bytes after it are read afresh.
#pragma once

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace frontend {

// The code of a cursor, function or other special key.
inline constexpr std::uint8_t kExtendedKey = 0x00;

// How long the rest of an escape sequence may take to come, in milliseconds.
inline constexpr int kEscapeDelay = 25;

// How long a wait for a key lasts before the machine asks again, after a
// look at the signals, in milliseconds.
inline constexpr int kKeyWait = 100;

class KeyDecoder {
 public:
  using Keys = std::vector<std::uint8_t>;

  // The keys that this byte completes: none, one, or (when it breaks off an
  // escape sequence) the sequence's bytes as typed and its own key.
  Keys take(unsigned char byte);

  // Whether bytes wait for the rest of a key.
  bool pending() const { return !pending_.empty(); }

  // The rest has not come in time: the bytes of an escape sequence begun are
  // keys as typed, and a character begun is dropped.
  Keys flush();

 private:
  bool in_sequence() const { return !pending_.empty() && pending_[0] == '\x1b'; }
  std::string pending_;  // the bytes of a key not yet complete
};

// The BIOS code of a character typed at a terminal.
std::uint8_t bios_code(wchar_t character);

}  // namespace frontend
