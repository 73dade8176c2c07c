// The run time's line input and stop.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pc/machine.h"
#include "typing_test.h"
#include "pc/runtime.h"

namespace {

using Runtime = TypingTest;

// Keys queued on the fixture's machine are taken by pc::read_line, whose array is compared with
// the echoed row; pc::stop ends by throwing pc::Stopped.
TEST_F(Runtime, LineInputEchoesEditsAndBlankFills) {
  machine.set_cursor(0, 2, 5);
  type("12x\b,5\r");
  std::array<char, 10> line;
  // Any place that read_line left unwritten would still show #.
  line.fill('#');
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "12,5      ");
  EXPECT_EQ(machine.row_text(2), "     12,5");
  EXPECT_EQ(machine.cursor(0).row, 3);
  EXPECT_EQ(machine.cursor(0).column, 0);
}

TEST_F(Runtime, LineInputKeepsTheFirstCharactersOnlyAndEndsAtEndOfInput) {
  // The backspace erases the echoed h yet leaves d in the full array, so letters past its four
  // places still count for editing.
  type("abcdefgh\b");
  machine.end_input();
  std::array<char, 4> line;
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "abcd");
  EXPECT_EQ(machine.row_text(0), "abcdefg");
  EXPECT_EQ(machine.cursor(0).row, 1);
}

TEST_F(Runtime, BackspaceOnAnEmptyLineDoesNothing) {
  // Column 3 leaves cells to the left that a backspace going too far would reach.
  machine.set_cursor(0, 0, 3);
  type("\b\b1\r");
  std::array<char, 2> line;
  pc::read_line(line);
  EXPECT_EQ(std::string(line.begin(), line.end()), "1 ");
  EXPECT_EQ(machine.row_text(0), "   1");
}

TEST_F(Runtime, TheStopWritesItsLineAndEndsWithStatus0) {
  machine.set_cursor(0, 4, 0);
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
