// The choice of front end, from what standard input and output are.
#include "frontend/open_front_end.h"

#include <unistd.h>

#include "frontend/line_terminal.h"
#include "frontend/terminal.h"
#include "frontend/transcript.h"

namespace frontend {

std::unique_ptr<pc::Host> open_front_end() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    const TerminalType type = terminal_type();
    if (type.name != nullptr && !type.cursor_addressing) {
      if (auto lines = LineTerminal::open()) return lines;
    } else if (type.name != nullptr) {
      if (auto terminal = Terminal::open(type)) return terminal;
    }
  }
  return Transcript::on_standard_streams();
}

}  // namespace frontend
