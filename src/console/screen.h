// The console writer: text goes straight into the active page's text buffer,
// each block of writes enclosed in the write bracket, the cursor kept by the
// BIOS. Lowest layer of the program; it calls only the stand-in PC.
//
// Marked text ends at its first end marker: "_" leaves the cursor after the
// text, "<" moves it to column 0 of the next row. A text that begins with "_"
// names its own two markers in its second and third characters.
#pragma once

#include <span>

namespace console {

void CLRSCR();
// Reads no further than `text` reaches: a text with no end marker in it
// (or with "_" and fewer than two markers after it) is a fault of the
// caller's, refused with std::length_error before anything is written.
void PUTTXT(std::span<const char> text);
void CLRLIN();
void LINEUP();

}  // namespace console
