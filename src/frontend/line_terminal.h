// The line mode of the terminal front end, for a terminal that cannot move
// its cursor (TERM=dumb): each screen row is written as a line when the
// cursor leaves it, and the cursor's row up to the cursor whenever the
// program waits for a key, so that prompts and questions are seen. A row
// rewritten in place, such as a solver's progress row, shows only as it
// last stood. Keys are read one at a time and decoded as on a full terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/front_end.h"

namespace frontend {

class LineTerminal : public TerminalFrontEnd {
 public:
  // The bytes typed within `timeout` milliseconds, at most into.size() of
  // them: their count, 0 when none came in time or a signal came first,
  // kEndOfInput when no more can come. A read that fails ends the program.
  static constexpr long kEndOfInput = -1;
  using ReadBytes = std::function<long(std::span<unsigned char> into, int timeout)>;
  using Write = std::function<void(std::string_view)>;

  // Reads keys by `read` and writes the lines by `write`, on a terminal
  // that is not taken.
  LineTerminal(ReadBytes read, Write write) : read_(std::move(read)), write_(std::move(write)) {}

  // Takes the terminal on standard input and output to read its keys one
  // at a time; nothing when standard input has no terminal modes or the
  // terminal does not take them.
  static std::unique_ptr<LineTerminal> open();

  void touched(pc::Machine& machine) override;
  void row_leaving(std::span<const pc::Cell> row) override;
  // Writes the cursor's row when it holds anything and gives the terminal's
  // modes back.
  void finish(const pc::Machine& machine) override;

 protected:
  // After Ctrl-Z and fg the terminal's line holds what the shell wrote: the
  // cursor's row is written again on it, as far as the cursor.
  void resumed(pc::Machine& machine) override;

 private:
  void read_keys(pc::Machine& machine, bool wait) override;
  void wait_a_while(pc::Machine& machine, pc::Instant until) override;
  // Brings the terminal's line up to `length` cells of the row.
  void write_up_to(std::span<const pc::Cell> row, std::size_t length);
  void end_line(std::span<const pc::Cell> row);

  ReadBytes read_;
  Write write_;
  int row_ = 0;                      // the row the terminal's line shows
  std::vector<std::uint8_t> shown_;  // its codes written so far
};

}  // namespace frontend
