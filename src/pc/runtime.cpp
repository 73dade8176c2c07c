// The run time's line input and stop.
#include "pc/runtime.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pc/machine.h"

namespace pc {
namespace {

constexpr std::uint8_t kEnter = 0x0D, kBackspace = 0x08, kCtrlD = 0x04;

void echo(Machine& machine, std::uint8_t code) {
  machine.teletype(code, machine.video_mode().page);
}

}  // namespace

void read_line(std::span<char> line) {
  Machine& machine = Machine::current();
  std::size_t typed = 0;  // characters on the line, kept or not
  for (;;) {
    const std::uint8_t key = machine.wait_key();
    // Ctrl-D counts as the end only on an empty line and if the host agrees; otherwise it is kept
    // and echoed like other keys.
    const bool end_of_input = key == kCtrlD && typed == 0 && machine.host().ctrl_d_ends_input();
    if (key == kEnter || end_of_input) break;
    if (key == kBackspace) {
      if (typed == 0) continue;
      --typed;
      // A teletype backspace only moves the cursor, so a blank wipes the character and a second
      // backspace returns to its place.
      for (std::uint8_t code : {kBackspace, std::uint8_t{' '}, kBackspace}) echo(machine, code);
      continue;
    }
    if (typed < line.size()) line[typed] = static_cast<char>(key);
    // Counts beyond the buffer too, so that backspaces first take off the characters that were not
    // kept.
    ++typed;
    echo(machine, key);
  }
  echo(machine, 0x0D);
  echo(machine, 0x0A);
  // Also blanks characters that were stored and then deleted.
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(std::min(typed, line.size())), line.end(), ' ');
}

void stop() {
  Machine& machine = Machine::current();
  for (const char* c = "Stop - Program terminated.\r\n"; *c != '\0'; ++c)
    echo(machine, static_cast<std::uint8_t>(*c));
  throw Stopped{};
}

}  // namespace pc
