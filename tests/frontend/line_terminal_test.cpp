// The line mode of the terminal front end, on keys handed to it read by read
// and the text it writes kept: rows as lines, the row being typed on as far
// as the cursor at each wait, and after Ctrl-Z that row written again.
#include "frontend/line_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

#include "console/keys.h"
#include "console/line.h"
#include "console/screen.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace {

using console::PUTTXT;

// What the shell writes while the program is stopped and after `fg`.
constexpr const char* kShell = "\n[1]+  Stopped                 varno\n$ fg\nvarno\n";

// The line mode with Ctrl-Z standing in for a stop: the shell's lines are
// written where the program would have been stopped.
struct StoppedByTest : frontend::LineTerminal {
  using LineTerminal::LineTerminal;
  bool may_stop = true;
  std::function<void()> stopped;
  bool suspend() override {
    if (may_stop) stopped();
    return may_stop;
  }
};

class LineMode : public ::testing::Test {
 protected:
  // Each read's bytes in turn: an empty one is a read that found nothing in
  // time, and after the last the input has ended.
  std::deque<std::string> reads;
  std::string written;
  StoppedByTest terminal{[this](std::span<unsigned char> into, int) { return read(into); },
                         [this](std::string_view text) { written += text; }};
  pc::Machine machine{terminal};
  pc::Machine::Use use{machine};
  console::Line LINE{};

  void SetUp() override { terminal.stopped = [this] { written += kShell; }; }

  long read(std::span<unsigned char> into) {
    if (reads.empty()) return frontend::LineTerminal::kEndOfInput;
    std::string& next = reads.front();
    const std::size_t got = std::min(next.size(), into.size());
    std::copy_n(next.begin(), got, into.begin());
    next.erase(0, got);
    if (got == 0 || next.empty()) reads.pop_front();
    return static_cast<long>(got);
  }
};

constexpr const char* kPrompt = "enter number of grid points NX,NY ";

// Type 12, Ctrl-Z, fg, type 3: the line is seen whole again after the
// shell's lines, and the line typed is 123.
TEST_F(LineMode, TheRowBeingTypedIsWrittenAgainAfterCtrlZ) {
  reads = {"12", "\x1a", "3\r"};
  PUTTXT("enter number of grid points NX,NY _");
  pc::read_line(LINE);
  EXPECT_EQ(written, std::string(kPrompt) + "12" + kShell + kPrompt + "123\n");
  EXPECT_EQ(std::string(LINE.data(), 3), "123");
}

// When the program may not be stopped (SIGTSTP ignored at start), Ctrl-Z is
// a key like any other, shown by its glyph.
TEST_F(LineMode, CtrlZIsAKeyWhenTheProgramMayNotBeStopped) {
  terminal.may_stop = false;
  reads = {"1\x1a\r"};
  PUTTXT("enter number of grid points NX,NY _");
  pc::read_line(LINE);
  EXPECT_EQ(written, std::string(kPrompt) + "1\u2192\n");
  EXPECT_EQ(std::string(LINE.data(), 2), "1\x1a");
}

TEST_F(LineMode, CtrlCEndsTheProgramWithStatus130) {
  reads = {"1", "\x03"};
  PUTTXT("enter number of grid points NX,NY _");
  try {
    pc::read_line(LINE);
    ADD_FAILURE() << "not ended";
  } catch (const pc::Stopped& stopped) {
    EXPECT_EQ(stopped.status, 130);
  }
  EXPECT_EQ(written, std::string(kPrompt) + "1");
}

// Backspace takes a character back from the terminal's line as well; a
// row written over in place is written again from its start.
TEST_F(LineMode, ARowTakenBackOrWrittenOverIsWrittenAgain) {
  reads = {"12", "\b", "3\r", "Y"};
  PUTTXT("enter number of grid points NX,NY _");
  pc::read_line(LINE);
  EXPECT_EQ(written, std::string(kPrompt) + "12\b \b3\n");
  PUTTXT("more?(Y/N)_");
  std::uint8_t key = 0;
  console::GETKEY(key);
  console::CLRLIN();
  PUTTXT("node<");
  // The question was shown; the row over it is written from its start, as
  // far as what it covered.
  EXPECT_EQ(written.substr(written.find('\n') + 1),
            "more?(Y/N)\r" + std::string(10, ' ') + "\rnode" + std::string(6, ' ') + "\n");
}

// A cursor key is echoed as code 00h, a blank: a row of them ends as
// blanks, as far as they were written.
TEST_F(LineMode, AnEscapeSequenceIsOneKeyAndItsEchoABlank) {
  reads = {"\x1b", "[A", "\x1b", "", "\r"};  // the second Esc alone: nothing more comes in time
  PUTTXT("enter number of grid points NX,NY _");
  pc::read_line(LINE);
  EXPECT_EQ(std::string(LINE.data(), 2), std::string("\0\x1b", 2));
  EXPECT_EQ(written, std::string(kPrompt) + " \u2190\n");
}

// Rows that scroll off are written once each, as they stood; the end of
// the input answers Enter.
TEST_F(LineMode, RowsLeavingTheScreenAreWrittenOnceEach) {
  for (int r = 0; r < 30; ++r) PUTTXT("row " + std::to_string(r) + "<");
  pc::read_line(LINE);  // no keys: the input has ended
  terminal.finish(machine);
  std::string rows;
  for (int r = 0; r < 30; ++r) rows += "row " + std::to_string(r) + "\n";
  EXPECT_EQ(written, rows + "\n");
}

}  // namespace
