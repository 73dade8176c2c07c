// Text from outside in a message: one line, nothing in it that acts on the
// terminal, every character else kept.
#include "pc/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a table of inputs through pc::escaped and compares each result byte for byte. Whole UTF-8
// characters pass unchanged, while C1 controls and malformed sequences are escaped one byte at a
// time: the cut-short E2 82 gives \xe2\x82. A backslash is doubled, so text that already reads
// \x1b stays distinct from an escaped ESC.
TEST(Escaped, ControlsAndStrayBytesEscapedCharactersAsTheyAre) {
  struct Case {
    const char* name;
    std::string text, shown;
  };
  // Some literals are split, as in "\x9b" "2J", because the hex escape would otherwise take the 2
  // as another digit.
  const Case cases[] = {
      {"plain", "xterm-256color /tmp/a b", "xterm-256color /tmp/a b"},
      {"line ends and tabs", "two\nlines\r\tand", "two\\nlines\\r\\tand"},
      {"other C0 controls and DEL", "a\x1b]0;t\x07\b\v\f\x7f", "a\\x1b]0;t\\x07\\x08\\x0b\\x0c\\x7f"},
      {"NUL", std::string("a\0b", 3), "a\\x00b"},
      {"the backslash", "a\\x1b", "a\\\\x1b"},
      {"characters of two, three and four bytes", "r\xc3\xa9sultats \xe2\x82\xac\xf0\x9f\x98\x80",
       "r\xc3\xa9sultats \xe2\x82\xac\xf0\x9f\x98\x80"},
      {"a no-break space", "\xc2\xa0", "\xc2\xa0"},
      {"C1 controls (CSI, NEL)", "csi\xc2\x9b" "2J nel\xc2\x85", "csi\\xc2\\x9b2J nel\\xc2\\x85"},
      {"a byte alone", "\x9b" "2J\xff", "\\x9b2J\\xff"},
      {"a character cut short", "\xe2\x82", "\\xe2\\x82"},
      {"a lead byte at the end", "lone \xc2", "lone \\xc2"},
      {"an overlong form", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::escaped(c.text), c.shown) << c.name;
}

}  // namespace
