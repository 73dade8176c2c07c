// Single keys: folding, echo, polling; and the run time's line input.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace {

// Types keys ahead into a simulated machine, calls the console or run-time routine that takes
// them, and checks the value returned, the echo on the screen and the cursor. The use is declared
// after the machine because it refers to it, and the routines find the machine through it.
class Keys : public ::testing::Test {
 protected:
  pc::Machine machine;
  pc::Machine::Use use{machine};
  void type(const std::string& keys) {
    for (char key : keys) machine.type_key(static_cast<std::uint8_t>(key));
  }
};

TEST_F(Keys, GetkeyFoldsOnlyLowerCaseLettersAndEchoesTheStoredCode) {
  struct Case {
    std::uint8_t typed, stored;
  };
  // The brace follows z and the backquote comes before a in ASCII, so they catch a folding range
  // one too wide at either end.
  for (const Case& c : {Case{'y', 'Y'}, Case{'Y', 'Y'}, Case{'a', 'A'}, Case{'z', 'Z'},
                        Case{'{', '{'}, Case{'`', '`'}, Case{'7', '7'}, Case{0xE1, 0xE1},
                        Case{0x00, 0x00}}) {
    machine.set_cursor(0, 3, 10);
    machine.type_key(c.typed);
    // A value no case expects, so that the 00h case fails if nothing is stored.
    std::uint8_t key = 0xAA;
    console::GETKEY(key);
    EXPECT_EQ(key, c.stored) << int(c.typed);
    EXPECT_EQ(machine.shown_page()[3 * 80 + 10] & 0xFF, c.stored) << int(c.typed);
    EXPECT_EQ(machine.cursor(0).column, 11) << int(c.typed);
  }
}

TEST_F(Keys, EnterReturnsToColumn0OfTheSameRow) {
  // Row 24 is the last of the screen, where a line feed would scroll.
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
  type("n");
  std::uint8_t key = 0;
  console::GETKEY(key);
  EXPECT_EQ(key, 'N');
}

TEST_F(Keys, LineInputEchoesEditsAndBlankFills) {
  machine.set_cursor(0, 2, 5);
  type("12x\b,5\r");
  std::array<char, 10> line;
  // The fill shows that the rest is really blanked: x is taken back, leaving 12,5 and six blanks
  // in the ten places.
  line.fill('#');
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "12,5      ");
  EXPECT_EQ(machine.row_text(2), "     12,5");
  EXPECT_EQ(machine.cursor(0).row, 3);
  EXPECT_EQ(machine.cursor(0).column, 0);
}

TEST_F(Keys, LineInputKeepsTheFirstCharactersOnlyAndEndsAtEndOfInput) {
  // Eight characters are echoed and the backspace removes the h, so seven stay on the screen
  // though the line holds four.
  type("abcdefgh\b");
  machine.end_input();
  std::array<char, 4> line;
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "abcd");
  EXPECT_EQ(machine.row_text(0), "abcdefg");
  EXPECT_EQ(machine.cursor(0).row, 1);
}

TEST_F(Keys, BackspaceOnAnEmptyLineDoesNothing) {
  machine.set_cursor(0, 0, 3);
  type("\b\b1\r");
  std::array<char, 2> line;
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "1 ");
  // The 1 stands at column 3, where input began: the backspaces did not move the cursor left of
  // it.
  EXPECT_EQ(machine.row_text(0), "   1");
}

TEST_F(Keys, TheStopWritesItsLineAndEndsWithStatus0) {
  machine.set_cursor(0, 4, 0);
  // The stop leaves by an exception, so the screen and cursor can still be checked after the
  // handler.
  try {
    pc::stop();
    FAIL() << "stop returned";
  } catch (const pc::Stopped& stopped) {
    EXPECT_EQ(stopped.status, 0);
  }
  EXPECT_EQ(machine.row_text(4), "Stop - Program terminated.");
  EXPECT_EQ(machine.cursor(0).row, 5);
  EXPECT_EQ(machine.cursor(0).column, 0);
}

}  // namespace
