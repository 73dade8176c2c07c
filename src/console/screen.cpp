// The console writer over the active page's text buffer.
#include "console/screen.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "pc/machine.h"

namespace console {
namespace {

using pc::kBlank;
using pc::kColumns;
constexpr int kLastColumn = kColumns - 1, kBottomRow = pc::kRows - 1;
constexpr pc::Cell kAttribute = 0x0700;

// What VIDMOD finds, refreshed at the start of every public call; one a
// thread, as the current machine is.
struct ConsoleState {
  std::uint8_t usable_mode = 0;  // 0: the screen cannot be written
  std::uint8_t active_page = 0;
  std::uint16_t buffer_segment = 0;
  std::uint16_t status_port = 0;
  std::uint16_t mode_control_port = 0;
  std::uint8_t display_on = 0, display_off = 0;
  std::uint8_t row = 0, column = 0;  // the working copy of the BIOS cursor
};
constinit thread_local ConsoleState state;

pc::Machine& machine() { return pc::Machine::current(); }

void open_bracket() {
  machine().disable_interrupts();
  while ((machine().in(state.status_port) & 0x08) == 0) {
  }
  machine().out(state.mode_control_port, state.display_off);
}

void close_bracket() {
  machine().out(state.mode_control_port, state.display_on);
  machine().enable_interrupts();
}

void place_cursor() { machine().set_cursor(state.active_page, state.row, state.column); }

void scroll_screen() { machine().scroll_up(1, 0x07, 0, 0, kBottomRow, kLastColumn); }

std::span<pc::Cell> page_buffer() { return machine().text_memory(state.buffer_segment); }

// End the current line: the cursor to column 0 of the next row, scrolling
// on the bottom row. Called inside an open write bracket, which it closes.
void new_line() {
  if (state.row == kBottomRow) {
    close_bracket();
    scroll_screen();
    state.column = 0;
    place_cursor();
  } else {
    ++state.row;
    state.column = 0;
    place_cursor();
    close_bracket();
  }
}

// Finds whether the screen is in a text mode that can be written, where its
// buffer lies, and the cursor of its active page.
void VIDMOD() {
  const auto [mode, page] = machine().video_mode();
  if (mode != 2 && mode != 3 && mode != 7) {
    state.usable_mode = 0;
    return;
  }
  state.usable_mode = mode;
  state.active_page = page;
  if (mode == 7) {
    state.buffer_segment = 0xB000;
    state.status_port = 0x3BA;
    state.mode_control_port = 0x3B8;
    state.display_on = 0x09;
    state.display_off = 0x01;
  } else {
    if (page >= 4) {
      state.usable_mode = 0;
      return;
    }
    state.buffer_segment = static_cast<std::uint16_t>(0xB800 + 0x100 * page);
    state.status_port = 0x3DA;
    state.mode_control_port = 0x3D8;
    state.display_on = 0x2D;
    state.display_off = 0x25;
  }
  const pc::Cursor cursor = machine().cursor(page);
  state.row = cursor.row;
  state.column = cursor.column;
}

// A marked text's two markers and the offset of its first character, once
// it is known to end within its bounds.
struct Markers {
  char end_of_text = '_', end_of_line = '<';
  std::size_t first = 0;
};

Markers markers_of(std::span<const char> text) {
  Markers markers;
  if (!text.empty() && text[0] == '_') {
    if (text.size() < 3) throw std::length_error("marked text without its markers");
    markers = {text[1], text[2], 3};
  }
  const auto characters = text.subspan(markers.first);
  if (std::ranges::none_of(characters, [&](char c) {
        return c == markers.end_of_text || c == markers.end_of_line;
      }))
    throw std::length_error("marked text without an end marker");
  return markers;
}

}  // namespace

void CLRSCR() {
  VIDMOD();
  if (state.usable_mode == 0) return;
  open_bracket();
  auto cells = page_buffer();
  for (int i = 0; i < pc::kCells; ++i) cells[i] = kBlank;
  close_bracket();
  state.row = 0;
  state.column = 0;
  place_cursor();
}

void CLRLIN() {
  VIDMOD();
  if (state.usable_mode == 0) return;
  open_bracket();
  auto cells = page_buffer();
  for (int c = 0; c < kColumns; ++c) cells[state.row * kColumns + c] = kBlank;
  close_bracket();
  state.column = 0;
  place_cursor();
}

void LINEUP() {
  VIDMOD();
  if (state.usable_mode == 0 || state.row == 0) return;
  --state.row;
  state.column = 0;
  place_cursor();
}

// An end marker lies ahead of every character read, the one after a
// character included.
void PUTTXT(std::span<const char> marked) {
  const auto [end_of_text, end_of_line, first] = markers_of(marked);
  VIDMOD();
  if (state.usable_mode == 0) return;
  const char* text = marked.data() + first;
  if (state.column >= kLastColumn) {  // cursor in the last column: write from column 0
    scroll_screen();
    state.column = 0;
  }
  auto cells = page_buffer();
  int at = state.row * kColumns + state.column;  // the write position
  open_bracket();
  for (;;) {
    const char c = *text++;
    if (c == end_of_text) {
      place_cursor();
      close_bracket();
      return;
    }
    if (c == end_of_line) {
      new_line();
      return;
    }
    cells[at++] = static_cast<pc::Cell>(kAttribute | static_cast<unsigned char>(c));
    if (state.column < kLastColumn) {
      ++state.column;
    } else if (state.row < kBottomRow) {
      if (*text == end_of_line) {
        new_line();
        return;
      }
      ++state.row;
      state.column = 0;
    } else {  // column 79 of the bottom row: scroll and go on at its column 0
      close_bracket();
      scroll_screen();
      open_bracket();
      state.column = 0;
      at -= kColumns;
      if (*text == end_of_line) {
        place_cursor();
        close_bracket();
        return;
      }
    }
  }
}

}  // namespace console
