// The console writer: markers, wrapping, scrolling, the write bracket and
// the adapter table.
#include <gtest/gtest.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/line.h"
#include "console/screen.h"
#include "pc/machine.h"

namespace {

using console::CLRLIN;
using console::CLRSCR;
using console::LINEUP;
using console::PUTTXT;

// Gives each test a machine of its own. The console functions take no machine argument, so they
// reach this one through the Use that is held while the test runs.
class Screen : public ::testing::Test {
 protected:
  pc::Machine machine;
  // Declared after machine, so it is constructed later and destroyed earlier, and never outlives
  // the machine it refers to.
  pc::Machine::Use use{machine};

  void at(int row, int column) { machine.set_cursor(0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)); }
  std::pair<int, int> cursor() const {
    const auto c = machine.cursor(0);
    return {c.row, c.column};
  }
  // The expectations compare with bare text such as "row4" or "", so the blanks to the right of a
  // row's text don't count.
  std::string row(int r) const { return machine.row_text(r); }
  // Labels each row so that a scroll shows as a shifted number. The texts end with _, which keeps
  // the cursor on its row; a < on row 24 would scroll the labels. The cursor is left at row 24,
  // column 5, so tests set it again.
  void fill_rows() {
    for (int r = 0; r < 25; ++r) {
      at(r, 0);
      PUTTXT("row" + std::to_string(r) + "_");
    }
  }
};

const std::string k80(80, 'x');

// The 80th character already takes the cursor to row 11, column 0, and the < right after it must
// not add a second row.
TEST_F(Screen, EightyCharactersAndEndOfLineAdvanceOneRow) {
  at(10, 0);
  PUTTXT(k80 + "<");
  EXPECT_EQ(row(10), k80);
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(cursor(), std::make_pair(11, 0));
}

// One scroll takes the full row from 24 to 23 and row23 to 22. A second scroll for the < would put
// them at 22 and 21.
TEST_F(Screen, EightyCharactersOnTheBottomRowScrollOnce) {
  fill_rows();
  at(24, 0);
  PUTTXT(k80 + "<");
  EXPECT_EQ(row(23), k80);
  EXPECT_EQ(row(22), "row23");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(cursor(), std::make_pair(24, 0));
}

TEST_F(Screen, TheEightyFirstCharacterWrapsToTheNextRow) {
  at(10, 0);
  PUTTXT(k80 + "y_");
  EXPECT_EQ(row(11), "y");
  EXPECT_EQ(cursor(), std::make_pair(11, 1));
}

// Ten characters from column 70 fill columns 70 to 79, so the cursor wraps although the text ends
// with _.
TEST_F(Screen, ALastCharacterInColumn79LeavesTheCursorOnTheNextRow) {
  at(3, 70);
  PUTTXT("0123456789_");
  EXPECT_EQ(cursor(), std::make_pair(4, 0));
}

TEST_F(Screen, EndOfLineAloneMovesDownOrScrolls) {
  at(5, 7);
  PUTTXT("<");
  EXPECT_EQ(cursor(), std::make_pair(6, 0));
  fill_rows();
  at(24, 3);
  PUTTXT("<");
  EXPECT_EQ(cursor(), std::make_pair(24, 0));
  EXPECT_EQ(row(23), "row24");
  EXPECT_EQ(row(0), "row1");
}

TEST_F(Screen, EndOfTextKeepsTheRowAndEndOfLineLeavesTheRestOfTheRow) {
  at(2, 0);
  PUTTXT("0123456789<");
  at(2, 0);
  PUTTXT("abc_");
  EXPECT_EQ(cursor(), std::make_pair(2, 3));
  // Goes on from column 3, where the _ left the cursor, and overwrites only 3 and 4; 56789 stays
  // from the first text.
  PUTTXT("de<");
  EXPECT_EQ(row(2), "abcde56789");
  EXPECT_EQ(cursor(), std::make_pair(3, 0));
}

// After a leading _, the next two characters are the markers: first end of text, then end of line.
// With @ and #, the usual < and _ are plain characters, and in the second text # ends the line
// before z is written.
TEST_F(Screen, ATextCanNameItsOwnMarkers) {
  at(0, 0);
  PUTTXT("_@#a<_bc@");
  EXPECT_EQ(row(0), "a<_bc");
  EXPECT_EQ(cursor(), std::make_pair(0, 5));
  at(1, 0);
  PUTTXT("_@#xy#z@");
  EXPECT_EQ(row(1), "xy");
  EXPECT_EQ(cursor(), std::make_pair(2, 0));
  at(3, 0);
  PUTTXT("_!!q!");  // the same character for both acts as end of text
  EXPECT_EQ(cursor(), std::make_pair(3, 1));
}

// A text reads no further than its buffer: one without an end marker in it,
// such as a whole LINE of characters, is refused before anything changes.
TEST_F(Screen, ATextWithoutAnEndMarkerInItsBufferIsRefused) {
  console::Line LINE;
  LINE.fill('x');
  struct Case {
    std::span<const char> text;
    const char* error;
  };
  const std::string unmarked = "_@#ab<_";  // its markers are @ and #
  for (const Case& c : {Case{LINE, "marked text without an end marker"},
                        Case{std::span<const char>(LINE).first(0), "marked text without an end marker"},
                        Case{unmarked, "marked text without an end marker"},
                        Case{std::string_view("_@"), "marked text without its markers"}}) {
    at(3, 4);
    try {
      PUTTXT(c.text);
      ADD_FAILURE() << "written: " << std::string_view(c.text.data(), c.text.size());
    } catch (const std::length_error& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
    EXPECT_EQ(cursor(), std::make_pair(3, 4));
    for (pc::Cell cell : machine.shown_page()) ASSERT_EQ(cell, 0x0720);
  }
  // The buffer now holds 81 x's and the marker: 80 fill row 3, one goes to row 4, and the < moves
  // to row 5.
  LINE.back() = '<';  // the last character of the buffer ends it
  at(3, 0);
  PUTTXT(LINE);
  EXPECT_EQ(row(3), std::string(80, 'x'));
  EXPECT_EQ(row(4), "x");
  EXPECT_EQ(cursor(), std::make_pair(5, 0));
}

// The scroll comes before the first character: row12 moves up to row 11 and row13 arrives in row
// 12, where abc replaces its first three letters, giving abc13.
TEST_F(Screen, ACursorInColumn79ScrollsAndWritesFromColumn0OfItsRow) {
  fill_rows();
  at(12, 79);
  PUTTXT("abc_");
  EXPECT_EQ(row(11), "row12");
  EXPECT_EQ(row(12), "abc13");
  EXPECT_EQ(cursor(), std::make_pair(12, 3));
}

TEST_F(Screen, ClearsOfTheScreenAndOfOneRow) {
  fill_rows();
  at(5, 9);
  CLRLIN();
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(4), "row4");
  EXPECT_EQ(row(6), "row6");
  EXPECT_EQ(cursor(), std::make_pair(5, 0));
  CLRSCR();
  for (pc::Cell cell : machine.shown_page()) ASSERT_EQ(cell, 0x0720);
  EXPECT_EQ(cursor(), std::make_pair(0, 0));
}

TEST_F(Screen, LineUpMovesTheCursorOnlyAndNotFromRow0) {
  fill_rows();
  at(0, 9);
  LINEUP();
  EXPECT_EQ(cursor(), std::make_pair(0, 9));
  at(7, 9);
  LINEUP();
  EXPECT_EQ(cursor(), std::make_pair(6, 0));
  EXPECT_EQ(row(6), "row6");
}

TEST_F(Screen, EveryCellCarriesAttribute07) {
  // A cell holds its attribute in the high byte and its character in the low one. This one starts
  // as an A with attribute 1F, so only the attribute can show that the cell was rewritten.
  machine.text_memory(0xB800)[0] = 0x1F41;
  at(0, 0);
  PUTTXT("A_");
  EXPECT_EQ(machine.shown_page()[0], 0x0741);
}

TEST(ScreenIo, WritesAreBracketedInTheirOrder) {
  pc::Machine recorded({.record_io = true});
  const pc::Machine::Use use(recorded);
  PUTTXT("ab_");
  using E = pc::IoEvent;
  EXPECT_EQ(recorded.io_log(), (std::vector<E>{{E::kDisable}, {E::kPortWrite, 0x3D8, 0x25},
                                               {E::kPortWrite, 0x3D8, 0x2D}, {E::kEnable}}));
  recorded.set_video_mode(7, 0);
  CLRLIN();
  // The first four events belong to PUTTXT above. In mode 7 the same bracket goes to port 0x3B8
  // instead of 0x3D8.
  EXPECT_EQ(std::vector<E>(recorded.io_log().begin() + 4, recorded.io_log().end()),
            (std::vector<E>{{E::kDisable}, {E::kPortWrite, 0x3B8, 0x01},
                            {E::kPortWrite, 0x3B8, 0x09}, {E::kEnable}}));
}

TEST_F(Screen, TheBottomRowScrollRunsWithTheDisplayOnAndInterruptsEnabled) {
  struct Watcher : pc::Host {
    pc::Machine* machine = nullptr;
    bool scrolled_in_bracket = false;
    void row_leaving(std::span<const pc::Cell>) override {
      if (!machine->interrupts_enabled() || machine->in(0x3D8) != 0x2D) scrolled_in_bracket = true;
    }
  } watcher;
  pc::Machine watched(watcher);
  watcher.machine = &watched;
  pc::Machine::Use use_watched(watched);
  watched.set_cursor(0, 24, 0);
  // Needs scrolls both between the two full rows and after the second; the next text, from column
  // 79, scrolls before it writes.
  PUTTXT(k80 + k80 + "<");
  watched.set_cursor(0, 24, 79);
  PUTTXT("a<");
  EXPECT_FALSE(watcher.scrolled_in_bracket);
  EXPECT_TRUE(watched.interrupts_enabled());
}

// Each colour page lies 0x100 segments after the one before, so page 3 is at 0xB800 + 0x300 =
// 0xBB00. Mode 7 writes to 0xB000 even with page 2, but still uses that page's cursor.
TEST_F(Screen, PagesAndTheMonoBufferTakeTheirOwnSegments) {
  struct Case {
    std::uint8_t mode, page;
    std::uint16_t segment;
  };
  for (const Case& c : {Case{3, 0, 0xB800}, Case{2, 1, 0xB900}, Case{3, 3, 0xBB00},
                        Case{7, 2, 0xB000}}) {
    machine.set_video_mode(c.mode, c.page);
    machine.set_cursor(c.page, 1, 0);
    PUTTXT("Z_");
    // Cell 80 is row 1, column 0, at 80 cells a row.
    EXPECT_EQ(machine.text_memory(c.segment)[80], 0x075A) << int(c.mode) << "/" << int(c.page);
    EXPECT_EQ(machine.cursor(c.page).column, 1);
  }
}

TEST_F(Screen, UnusableModesChangeNothing) {
  for (auto [mode, page] : {std::pair{1, 0}, std::pair{3, 4}, std::pair{0x83, 0}, std::pair{4, 0}}) {
    pc::Machine fresh({.record_io = true});
    pc::Machine::Use use_fresh(fresh);
    fresh.set_video_mode(static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(page));
    // Away from column 0 and row 0, so that any of the four calls would visibly move the cursor if
    // it acted.
    fresh.set_cursor(static_cast<std::uint8_t>(page), 5, 5);
    PUTTXT("text<");
    CLRLIN();
    CLRSCR();
    LINEUP();
    EXPECT_TRUE(fresh.io_log().empty()) << mode << "/" << page;
    EXPECT_EQ(fresh.cursor(static_cast<std::uint8_t>(page)).row, 5);
    EXPECT_EQ(fresh.cursor(static_cast<std::uint8_t>(page)).column, 5);
    for (std::uint16_t segment : {0xB000, 0xB800})
      for (pc::Cell cell : fresh.text_memory(segment)) ASSERT_EQ(cell, 0x0720);
  }
}

}  // namespace
