// The front ends' shared keyboard visit and the choice between them.
#include "frontend/front_end.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "frontend/line_terminal.h"
#include "frontend/signals.h"
#include "frontend/terminal.h"
#include "frontend/transcript.h"
#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {

void FrontEnd::fetch_keys(pc::Machine& machine, bool wait) {
  end_on_signal();
  read_keys(machine, wait);
}

void write_or_end(int fd, std::string_view text, const char* failure) {
  if (const int error = pc::write_all(fd, text); error != 0)
    throw pc::Stopped{1, std::string("varno: ") + failure + ": " + std::strerror(error)};
}

std::unique_ptr<pc::Host> open_front_end() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    const TerminalType type = terminal_type();
    if (type.name != nullptr && !type.cursor_addressing) {
      if (auto lines = LineTerminal::open()) return lines;
    } else if (type.name != nullptr) {
      if (auto terminal = Terminal::open(type.name)) return terminal;
    }
  }
  return Transcript::on_standard_streams();
}

}  // namespace frontend
