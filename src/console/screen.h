// The console writer: text goes straight into the active page's text buffer,
// each block of writes enclosed in the write bracket, the cursor kept by the
// BIOS. Lowest layer of the program; it calls only the stand-in PC.
//
// Marked text ends at its first end marker: "_" leaves the cursor after the
// text, "<" moves it to column 0 of the next row. A text that begins with "_"
// names its own two markers in its second and third characters.
#pragma once

namespace console {

void CLRSCR();
void PUTTXT(const char* text);
void CLRLIN();
void LINEUP();

}  // namespace console
