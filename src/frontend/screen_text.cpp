// Screen rows as text lines.
#include "frontend/screen_text.h"

#include "frontend/cp437.h"

namespace frontend {

std::string row_as_text(std::span<const pc::Cell> row) {
  std::string text;
  // A glyph outside ASCII takes several bytes, so the text's size is not its column count.
  for (pc::Cell cell : pc::without_trailing_blanks(row)) text += cp437_glyph(pc::code_of(cell));
  return text;
}

std::string final_screen(const pc::Machine& machine) {
  const int cursor_row = machine.shown_cursor().row;
  auto row = [&](int r) { return row_as_text(machine.shown_row(r)); };
  std::string text;
  // Blank rows here still give their newline: with the cursor on row 2 of a blank screen, the text
  // is two newlines.
  for (int r = 0; r < cursor_row; ++r) text += row(r) + '\n';
  if (const std::string last = row(cursor_row); !last.empty()) text += last + '\n';
  return text;
}

}  // namespace frontend
