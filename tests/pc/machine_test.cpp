// The stand-in PC's services: teletype, scroll, text memory, keyboard, the
// coprocessor's pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pc/machine.h"

namespace {

TEST(Machine, TeletypeControlsAndWrapping) {
  pc::Machine m;
  m.set_cursor(0, 0, 0);
  for (int code : {int{'a'}, int{'b'}, 0x08, 0x07, int{'c'}, 0x0D, int{'X'}, 0x0A})
    m.teletype(static_cast<std::uint8_t>(code), 0);
  EXPECT_EQ(m.row_text(0), "Xc");
  EXPECT_EQ(m.cursor(0).row, 1);
  EXPECT_EQ(m.cursor(0).column, 1);
  m.set_cursor(0, 1, 0);
  m.teletype(0x08, 0);  // nothing left of column 0
  EXPECT_EQ(m.cursor(0).column, 0);
  m.set_cursor(0, 24, 79);
  m.teletype('z', 0);  // the last cell: wrap and scroll
  EXPECT_EQ(m.row_text(23), std::string(79, ' ') + "z");
  EXPECT_EQ(m.cursor(0).row, 24);
  EXPECT_EQ(m.cursor(0).column, 0);
}

// A line feed on the bottom row, by itself or after the last column, scrolls
// the page written to, which need not be the page shown; only the shown
// page's rows leave the screen.
TEST(Machine, TeletypeScrollsThePageItWritesTo) {
  struct Rows : pc::Host {
    int left = 0;
    void row_leaving(std::span<const pc::Cell>) override { ++left; }
  } rows;
  pc::Machine m(rows);
  auto first_cell = [&](int page, int row) { return m.text_memory(0xB800)[page * 2048 + row * 80]; };
  for (const int code : {0x0A, int{'z'}}) {
    m.text_memory(0xB800)[0] = 0x0741;          // page 0, shown: A on its top row
    m.text_memory(0xB800)[2048 + 80] = 0x0742;  // page 1: B on its second row
    m.set_cursor(1, 24, code == 0x0A ? 0 : 79);
    m.teletype(static_cast<std::uint8_t>(code), 1);
    EXPECT_EQ(first_cell(0, 0), 0x0741) << code << ": the shown page is left alone";
    EXPECT_EQ(first_cell(1, 0), 0x0742) << code << ": page 1 scrolled";
    EXPECT_EQ(m.cursor(1).row, 24) << code;
    EXPECT_EQ(m.cursor(1).column, 0) << code;
  }
  EXPECT_EQ(rows.left, 0);
  m.set_cursor(0, 24, 0);
  m.teletype(0x0A, 0);
  EXPECT_EQ(rows.left, 1);
  EXPECT_EQ(first_cell(0, 0), 0x0720);
}

// Codes 20h and 00h both show as blanks (a cursor key is echoed as 00h), so
// that a row of either holds no text; FFh shows as a glyph of its own.
TEST(Machine, ARowsTextEndsAtItsLastCellThatIsNotBlank) {
  struct Case {
    std::string start;  // the codes of the row's first cells
    char rest;          // the code of every cell after them
    std::string text;
  };
  using namespace std::string_literals;
  for (const Case& c : {Case{"", ' ', ""}, Case{"", '\0', ""}, Case{"A", '\0', "A"},
                        Case{"A\0B"s, ' ', "A\0B"s}, Case{"\0 \0"s, ' ', ""},
                        Case{"A ", '\xFF', "A " + std::string(78, '\xFF')}}) {
    pc::Machine m;
    std::vector<pc::Cell> row(pc::kColumns, static_cast<pc::Cell>(0x0700 | std::uint8_t(c.rest)));
    for (std::size_t i = 0; i < c.start.size(); ++i)
      row[i] = static_cast<pc::Cell>(0x0700 | std::uint8_t(c.start[i]));
    std::copy(row.begin(), row.end(), m.text_memory(0xB800).begin());
    EXPECT_EQ(pc::without_trailing_blanks(row).size(), c.text.size()) << c.start;
    EXPECT_EQ(m.row_text(0), c.text) << c.start;
  }
}

TEST(Machine, TeletypeKeepsTheCellsAttribute) {
  pc::Machine m;
  m.text_memory(0xB800)[0] = 0x1E20;
  m.teletype('Q', 0);
  EXPECT_EQ(m.shown_page()[0], 0x1E51);
}

TEST(Machine, ScrollReportsTheRowsLeavingTheTopAndBlanksTheBottom) {
  struct Rows : pc::Host {
    std::vector<std::vector<pc::Cell>> left;
    void row_leaving(std::span<const pc::Cell> row) override {
      left.emplace_back(row.begin(), row.end());
    }
  } rows;
  // A row with one letter in column 0 and blanks after it.
  const auto lettered = [](char letter) {
    std::vector<pc::Cell> row(pc::kColumns, pc::kBlank);
    row[0] = static_cast<pc::Cell>(0x0700 | letter);
    return row;
  };
  pc::Machine m(rows);
  for (int r = 0; r < 25; ++r) {
    m.set_cursor(0, static_cast<std::uint8_t>(r), 0);
    m.teletype(static_cast<std::uint8_t>('A' + r), 0);
  }
  m.scroll_up(2, 0x07, 0, 0, 24, 79);
  EXPECT_EQ(rows.left, (std::vector{lettered('A'), lettered('B')}));
  EXPECT_EQ(m.row_text(0), "C");
  EXPECT_EQ(m.row_text(22), "Y");
  EXPECT_EQ(m.shown_page()[23 * 80], 0x0720);
  m.scroll_up(0, 0x07, 0, 0, 24, 79);  // 0 lines clears: nothing leaves
  EXPECT_EQ(rows.left.size(), 2u);
  EXPECT_EQ(m.row_text(0), "");
}

TEST(Machine, SegmentsAddressPagesAndTheMonoBuffer) {
  pc::Machine m;
  EXPECT_EQ(m.text_memory(0xB800).size(), 16384u);
  EXPECT_EQ(m.text_memory(0xB900).size(), 16384u - 2048u);
  EXPECT_EQ(m.text_memory(0xBF00).size(), 2048u);
  EXPECT_EQ(m.text_memory(0xB000).size(), 2048u);
  EXPECT_TRUE(m.text_memory(0xA000).empty());
  EXPECT_TRUE(m.text_memory(0xB100).empty());
  EXPECT_TRUE(m.text_memory(0xC800).empty());
  m.text_memory(0xB900)[0] = 0x0731;
  EXPECT_EQ(m.text_memory(0xB800)[2048], 0x0731);
}

// In every build, not only where asserts are compiled in.
TEST(Machine, NoMachineInstalledIsAnErrorThatSaysSo) {
  try {
    pc::Machine::current();
    ADD_FAILURE() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "no machine installed");
  }
  pc::Machine m;
  const pc::Machine::Use use(m);
  EXPECT_EQ(&pc::Machine::current(), &m);
}

TEST(Machine, TheCursorStaysOnTheScreen) {
  pc::Machine m;
  m.set_cursor(2, 200, 200);
  EXPECT_EQ(m.cursor(2).row, 24);
  EXPECT_EQ(m.cursor(2).column, 79);
}

TEST(Machine, KeysComeOldestFirstAndEndOfInputReadsAsEnter) {
  pc::Machine m;
  m.type_key('1');
  m.type_key('2');
  EXPECT_TRUE(m.key_waiting());
  EXPECT_EQ(m.wait_key(), '1');
  EXPECT_EQ(m.wait_key(), '2');
  EXPECT_FALSE(m.key_waiting());
  EXPECT_EQ(m.wait_key(), 0x0D);  // no one at this machine
  EXPECT_EQ(m.wait_key(), 0x0D);
}

// Records the ends of the waits it is asked for and waits for none.
struct WaitsRecorded : pc::Host {
  std::vector<pc::Instant> waits;
  void wait_until(pc::Machine&, pc::Instant until) override { waits.push_back(until); }
};

using std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST(Machine, APacedMachineHoldsEachRunsWorkToItsPace) {
  WaitsRecorded host;
  pc::Machine m(host);
  m.set_pace(2.0);  // operations a second: no test is ever behind such a pace
  for (int run = 0; run < 2; ++run) {
    const auto before = steady_clock::now();
    m.work_from_now();
    const auto after = steady_clock::now();
    m.work(1000);
    m.work(500);
    m.work(3);
    ASSERT_EQ(host.waits.size(), 3u * (run + 1));
    const pc::Instant* waits = &host.waits[3 * run];
    EXPECT_GE(waits[0], before + 500s) << "a run counts from its own start";
    EXPECT_LE(waits[0], after + 500s);
    EXPECT_EQ(waits[1] - waits[0], 250s);
    EXPECT_EQ(waits[2] - waits[1], 1500ms);
  }
}

TEST(Machine, AnUnpacedMachineNeverWaits) {
  WaitsRecorded host;
  pc::Machine m(host);
  m.work_from_now();
  m.work(1e12);
  EXPECT_TRUE(host.waits.empty());
}

TEST(Machine, APacedMachineLetsALongLagGo) {
  WaitsRecorded host;
  pc::Machine m(host);
  m.set_pace(1e9);
  m.work_from_now();
  std::this_thread::sleep_for(100ms);  // twice the lag that is made up
  const auto behind = steady_clock::now();
  m.work(1e6);  // a millisecond's work, long done: no wait
  EXPECT_TRUE(host.waits.empty());
  m.work(1e12);  // a thousand seconds from when the lag was let go
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_GE(host.waits[0], behind + 1000s);
}

}  // namespace
