// Typed bytes to BIOS codes in a UTF-8 locale: whole characters, and bytes
// that are not part of one dropped alone.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "frontend/key_decoder.h"

namespace {

// Feeds bytes one at a time to a fresh decoder and gathers the codes it yields; a byte that
// completes no key adds nothing, so dropped bytes show as missing entries.
std::vector<int> keys_of(const std::string& bytes) {
  frontend::KeyDecoder decoder;
  std::vector<int> keys;
  for (unsigned char byte : bytes)
    if (const auto code = decoder.take(byte)) keys.push_back(*code);
  return keys;
}

TEST(KeyDecoder, Utf8BytesBecomeKeys) {
  // The locale has to be in place before any byte is decoded, so the test stops here if it cannot
  // be set.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
  };
  // A whole character without a glyph still counts as a key, code 00h, whereas a stray byte gives
  // no key.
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
  };
  for (const Case& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << c.name;
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
