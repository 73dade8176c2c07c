// The line mode of the terminal front end, for a terminal that cannot move
// its cursor (TERM=dumb): each screen row is written as a line when the
// cursor leaves it, and the cursor's row up to the cursor whenever the
// program waits for a key, so that prompts and questions are seen. A row
// rewritten in place, such as a solver's progress row, shows only as it
// last stood. Keys are read one at a time and decoded as on a full terminal.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "frontend/front_end.h"
#include "frontend/key_decoder.h"
#include "frontend/terminal_guard.h"

namespace frontend {

class LineTerminal : public FrontEnd {
 public:
  // Takes the terminal to read its keys one at a time; nothing when
  // standard input has no terminal modes.
  static std::unique_ptr<LineTerminal> open();
  LineTerminal(const LineTerminal&) = delete;
  LineTerminal& operator=(const LineTerminal&) = delete;

  void touched(pc::Machine& machine) override;
  void row_leaving(std::span<const pc::Cell> row) override;
  bool ctrl_d_ends_input() const override { return true; }
  // Writes the cursor's row when it holds anything and gives the terminal's
  // modes back.
  void finish(const pc::Machine& machine) override;

 private:
  LineTerminal() = default;
  void read_keys(pc::Machine& machine, bool wait) override;
  void wait_a_while(pc::Machine& machine, pc::Instant until) override;
  void take_codes(pc::Machine& machine, const KeyDecoder::Keys& codes);
  // Brings the terminal's line up to `length` cells of the row.
  void write_up_to(std::span<const pc::Cell> row, std::size_t length);
  void end_line(std::span<const pc::Cell> row);
  void write(const std::string& text);

  TerminalGuard guard_;               // gives the terminal back, handles Ctrl-C and Ctrl-Z
  int row_ = 0;                       // the row the terminal's line shows
  std::vector<std::uint8_t> shown_;   // its codes written so far
  KeyDecoder decoder_;
};

}  // namespace frontend
