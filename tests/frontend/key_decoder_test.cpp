// Typed bytes to BIOS codes in a UTF-8 locale: whole characters, bytes that
// are not part of one dropped alone, and the escape sequences of special
// keys as the extended key.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "frontend/key_decoder.h"

namespace {

// The keys of `bytes` typed together, and then nothing more in time.
std::vector<int> keys_of(const std::string& bytes) {
  frontend::KeyDecoder decoder;
  std::vector<int> keys;
  const auto add = [&](const frontend::KeyDecoder::Keys& codes) {
    keys.insert(keys.end(), codes.begin(), codes.end());
  };
  for (unsigned char byte : bytes) add(decoder.take(byte));
  add(decoder.flush());
  return keys;
}

TEST(KeyDecoder, Utf8BytesBecomeKeys) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {"ASCII", "a1 ", {'a', '1', ' '}},
      {"line ends and DEL", "\r\n\x7f", {0x0D, 0x0D, 0x08}},
      {"control keys as themselves", "\x1b\x09\x01", {0x1B, 0x09, 0x01}},
      {"a glyph of code page 437", "\xc3\xa9", {0x82}},
      {"a character code page 437 lacks", "\xe2\x82\xac", {0x00}},
      {"a byte that starts nothing", "\xff" "a", {'a'}},
      {"Latin-1 e acute alone", "\xe9" "b", {'b'}},
      {"a broken sequence keeps the key after it", "\xc3" "A", {'A'}},
      {"a stray continuation byte", "\x80\xc3\xa9", {0x82}},
      {"cursor keys", "\x1b[A\x1b[D", {0x00, 0x00}},
      {"keys with parameters", "\x1b[15~\x1b[1;5A", {0x00, 0x00}},
      {"a function key of the application keypad", "\x1bOP", {0x00}},
      {"a function key of the Linux console", "\x1b[[A", {0x00}},
      {"Esc alone", "\x1b", {0x1B}},
      {"Esc before a letter", "\x1bx", {0x1B, 'x'}},
      {"Esc twice", "\x1b\x1b[B", {0x1B, 0x00}},
      {"a sequence broken off", "\x1b[1\x01", {0x1B, '[', '1', 0x01}},
      {"a sequence left unfinished", "\x1b[2", {0x1B, '[', '2'}},
      {"a character begun, then a key", "\xc3\x1b[C", {0x00}},
      {"a character left unfinished", "a\xc3", {'a'}},
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.name;
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
