// The console writer: text goes straight into the active page's text buffer,
// each block of writes enclosed in the write bracket, the cursor kept by the
// BIOS. Lowest layer of the program; it calls only the stand-in PC.
//
// Marked text ends at its first end marker: "_" leaves the cursor after the
// text, "<" moves it to column 0 of the next row. A text that begins with "_"
// names its own two markers in its second and third characters.
#pragma once

#include <cstdint>

namespace console {

// What VIDMOD finds, refreshed at the start of every public call.
struct ConsoleState {
  std::uint8_t usable_mode = 0;  // 0: the screen cannot be written
  std::uint8_t active_page = 0;
  std::uint16_t buffer_segment = 0;
  std::uint16_t status_port = 0;
  std::uint16_t mode_control_port = 0;
  std::uint8_t display_on = 0, display_off = 0;
  std::uint8_t row = 0, column = 0;
};

void VIDMOD();
const ConsoleState& console_state();

void CLRSCR();
void PUTTXT(const char* text);
void CLRLIN();
void LINEUP();

}  // namespace console
