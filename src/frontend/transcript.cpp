#include "frontend/transcript.h"

#include "frontend/cp437.h"
#include "frontend/signals.h"

namespace frontend {

std::string row_as_text(std::span<const pc::Cell> row) {
  std::string text;
  for (pc::Cell cell : row) text += cp437_glyph(static_cast<std::uint8_t>(cell & 0xFF));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string final_screen(const pc::Machine& machine) {
  const auto page = machine.shown_page();
  const int cursor_row = machine.shown_cursor().row;
  auto row = [&](int r) { return row_as_text(page.subspan(r * pc::kColumns, pc::kColumns)); };
  std::string text;
  for (int r = 0; r < cursor_row; ++r) text += row(r) + '\n';
  if (const std::string last = row(cursor_row); !last.empty()) text += last + '\n';
  return text;
}

void Transcript::fetch_keys(pc::Machine& machine, bool wait) {
  end_on_signal();
  if (!wait) return;  // nobody is at a keyboard: a poll never sees a key
  for (;;) {
    const int byte = read_();
    if (byte < 0) {
      machine.end_input();
      return;
    }
    const bool lf_of_crlf = byte == '\n' && after_cr_;
    after_cr_ = byte == '\r';
    if (lf_of_crlf) continue;
    machine.type_key(byte == '\n' ? 0x0D : static_cast<std::uint8_t>(byte));
    return;
  }
}

void Transcript::row_leaving(std::span<const pc::Cell> row) { write_(row_as_text(row) + '\n'); }

void Transcript::finish(const pc::Machine& machine) { write_(final_screen(machine)); }

}  // namespace frontend
