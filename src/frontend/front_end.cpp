// What the front ends share: the key poll, the terminal's own keys and the
// write.
#include "frontend/front_end.h"

#include <cstring>
#include <string>

#include "frontend/signals.h"
#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {

void FrontEnd::fetch_keys(pc::Machine& machine, bool wait) {
  end_on_signal();
  read_keys(machine, wait);
}

namespace {

constexpr std::uint8_t kCtrlC = 0x03, kCtrlZ = 0x1A;

}  // namespace

void TerminalFrontEnd::take_codes(pc::Machine& machine, const KeyDecoder::Keys& codes) {
  for (const std::uint8_t code : codes) {
    if (code == kCtrlC) throw pc::Stopped{130, {}};
    if (code == kCtrlZ && suspend()) {
      resumed(machine);
    } else {
      machine.type_key(code);
    }
  }
}

bool TerminalFrontEnd::suspend() {
  if (!guard_.may_suspend()) return false;
  guard_.suspend();
  return true;
}

void write_or_end(int fd, std::string_view text, const char* failure) {
  if (const int error = pc::write_all(fd, text, ending_signal_noted); error != 0)
    end_for_failed_write(error, failure);
}

void end_for_failed_write(int error, const char* failure) {
  end_on_signal();
  throw pc::Stopped{1, std::string("varno: ") + failure + ": " + std::strerror(error)};
}

}  // namespace frontend
