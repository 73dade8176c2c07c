// The language run time's two services the program relies on: reading one
// typed line and the stop that ends the program.
#pragma once

#include <span>
#include <string>

namespace pc {

// Thrown to end the program: by the stop, or by a front end that must end it
// at once (Ctrl-C, a signal, a lost output). The entry point catches it.
struct Stopped {
  int status = 0;
  std::string reason;  // for standard error; empty for an ordinary end
};

// Reads one line from the keyboard, echoing it by teletype on the active
// page. Backspace edits, Enter ends the line (echoed as CR LF). The first
// line.size() characters are kept and the rest of `line` is filled with blanks.
void read_line(std::span<char> line);

// Writes "Stop - Program terminated." and CR LF by teletype and ends the
// program with status 0.
[[noreturn]] void stop();

}  // namespace pc
