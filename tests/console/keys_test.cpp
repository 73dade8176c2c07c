// Single keys: folding, echo, polling.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "pc/machine.h"
#include "typing_test.h"

namespace {

using Keys = TypingTest;

TEST_F(Keys, GetkeyFoldsOnlyLowerCaseLettersAndEchoesTheStoredCode) {
  struct Case {
    std::uint8_t typed, stored;
  };
  // The characters { and ` are the direct neighbours of z and a in ASCII, so they catch a range
  // that is one too wide. 0xE1 is the code of a with the top bit set and must not be folded.
  for (const Case& c : {Case{'y', 'Y'}, Case{'Y', 'Y'}, Case{'a', 'A'}, Case{'z', 'Z'},
                        Case{'{', '{'}, Case{'`', '`'}, Case{'7', '7'}, Case{0xE1, 0xE1},
                        Case{0x00, 0x00}}) {
    machine.set_cursor(0, 3, 10);
    machine.type_key(c.typed);
    std::uint8_t key = 0xAA;
    console::GETKEY(key);
    EXPECT_EQ(key, c.stored) << int(c.typed);
    // The low byte of a text cell holds the character, the high byte its attribute.
    EXPECT_EQ(machine.shown_page()[3 * 80 + 10] & 0xFF, c.stored) << int(c.typed);
    EXPECT_EQ(machine.cursor(0).column, 11) << int(c.typed);
  }
}

TEST_F(Keys, EnterReturnsToColumn0OfTheSameRow) {
  // On the bottom row of a 25-row screen, an added line feed would scroll.
  machine.set_cursor(0, 24, 40);
  type("\r");
  std::uint8_t key = 0;
  console::GETKEY(key);
  EXPECT_EQ(key, 0x0D);
  EXPECT_EQ(machine.cursor(0).row, 24);
  EXPECT_EQ(machine.cursor(0).column, 0);
}

TEST_F(Keys, KeyhitTakesOneWaitingKeyPerCall) {
  EXPECT_EQ(console::KEYHIT(0), 0);
  type("ab");
  EXPECT_EQ(console::KEYHIT(0), 1);
  EXPECT_EQ(console::KEYHIT(0), 1);
  EXPECT_EQ(console::KEYHIT(0), 0);
  EXPECT_EQ(machine.row_text(0), "");  // not echoed
}

TEST_F(Keys, ATypedAheadKeyAnswersTheNextGetkey) {
  // The key is queued before the call, so GETKEY must not discard waiting input.
  type("n");
  std::uint8_t key = 0;
  console::GETKEY(key);
  EXPECT_EQ(key, 'N');
}

}  // namespace
