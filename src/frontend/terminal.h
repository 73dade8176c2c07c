// The terminal front end: the active page's 80 by 25 cells shown with
// ncurses, keys read from the terminal and turned into BIOS character codes.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "frontend/front_end.h"

namespace frontend {

// The terminal description to drive the terminal by: the one TERM names,
// or, when TERM is unset or unknown, a built-in ANSI one, with a warning on
// standard error (a hard-copy one too, which is driven in line mode). No
// name when not even the built-in one can be loaded.
struct TerminalType {
  const char* name;
  bool cursor_addressing;  // false for a dumb or hard-copy terminal
  int lines, columns;      // the description's size; 0 or less when it gives none
};
TerminalType terminal_type();

class Terminal : public TerminalFrontEnd {
 public:
  // Takes the terminal on standard input and output, driven by the
  // description `type`; nothing when it cannot be driven.
  static std::unique_ptr<Terminal> open(const TerminalType& type);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void touched(pc::Machine& machine) override;

  // Gives the terminal back as it was and leaves the final screen's rows on
  // its normal screen; a terminal without an alternate screen shows them
  // already, and the cursor is left below them.
  void finish(const pc::Machine& machine) override;

  int refreshes() const { return refreshes_; }

 protected:
  // A return from Ctrl-Z draws the whole screen anew.
  void resumed(pc::Machine& machine) override { redraw(machine); }

 private:
  Terminal() = default;
  void read_keys(pc::Machine& machine, bool wait) override;
  void wait_a_while(pc::Machine& machine, pc::Instant until) override;
  void show(const pc::Machine& machine);
  void redraw(const pc::Machine& machine);
  void take_key(pc::Machine& machine, int key);
  void hung_up(pc::Machine& machine);

  std::FILE* output_ = nullptr;  // what ncurses writes to the terminal through
  void* screen_ = nullptr;       // the ncurses SCREEN
  void* input_ = nullptr;        // an untouched WINDOW that keys are read through
  bool alternate_screen_ = false;
  std::vector<pc::Cell> shown_;  // what the terminal shows now
  int shown_from_row_ = -1;
  long last_refresh_ = 0;  // nanoseconds of the coarse monotonic clock
  bool unshown_ = false;   // changes since then wait for the next refresh
  long last_wait_ = 0;     // when a paced wait last ended
  int refreshes_ = 0;
};

}  // namespace frontend
