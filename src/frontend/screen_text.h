// The rows of the stand-in's screen as lines of text, as the transcript
// prints them and the terminal leaves them behind.
#pragma once

#include <span>
#include <string>

#include "pc/machine.h"

namespace frontend {

// A screen row as text: code page 437 glyphs in UTF-8, trailing blanks cut.
std::string row_as_text(std::span<const pc::Cell> row);

// The rows of a final screen: row 0 up to the cursor's row, and the cursor's
// row too when it is not blank.
std::string final_screen(const pc::Machine& machine);

}  // namespace frontend
