// Text from outside in a message: one line, control characters escaped,
// everything else as it was.
#include "pc/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Escaped, ControlCharactersAndOnlyThem) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"out/report", "out/report"},
      {"two\nlines", "two\\nlines"},
      {"\a\b\t\v\f\r", "\\a\\b\\t\\v\\f\\r"},
      {std::string("nul\0", 4) + "\x1b[2J\x7f", "nul\\x00\\x1b[2J\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"r\xc3\xa9sultats \xe2\x82\xac", "r\xc3\xa9sultats \xe2\x82\xac"},  // UTF-8 letters kept
      {"csi\xc2\x9b" "2J nel\xc2\x85", "csi\\xc2\\x9b2J nel\\xc2\\x85"},    // C1 controls
      {"\xc2\xa0 and a lone \xc2", "\xc2\xa0 and a lone \xc2"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::escaped(c.text), c.shown) << c.shown;
}

}  // namespace
