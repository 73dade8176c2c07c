// Text from outside made safe to print: what acts on a terminal is escaped,
// every character else kept.
#include "pc/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of byte strings through pc::escaped and compares the printable form, with the
// case's name shown on a mismatch.
TEST(Escaped, ControlsAndStrayBytesAsHexCharactersAsTheyAre) {
  struct Case {
    const char* name;
    std::string text, shown;
  };
  // Some literals are split, as "\x9b" "2J", because a hex escape would otherwise take the digit 2
  // as its own. The NUL case gives its length, 3, since a string built from the pointer alone
  // would end after the a.
  const Case cases[] = {
      {"plain", "xterm-256color /tmp/a b", "xterm-256color /tmp/a b"},
      {"C0 controls and DEL", "a\x1b]0;t\x07\n\x7f", "a\\x1b]0;t\\x07\\x0a\\x7f"},
      {"the backslash", "a\\x1b", "a\\\\x1b"},
      {"characters of two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
       "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"a C1 control (CSI)", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
      {"a byte alone", "\x9b" "2J\xff", "\\x9b2J\\xff"},
      {"a character cut short", "\xe2\x82", "\\xe2\\x82"},
      {"an overlong form", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::escaped(c.text), c.shown) << c.name;
}

}  // namespace
