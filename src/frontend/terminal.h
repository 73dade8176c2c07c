// The terminal front end: the active page's 80 by 25 cells shown with
// ncurses, keys read from the terminal and turned into BIOS character codes.
#pragma once

#include <cwchar>
#include <memory>
#include <vector>

#include "frontend/front_end.h"

namespace frontend {

class Terminal : public FrontEnd {
 public:
  // Takes over the terminal on standard input and output; nothing when the
  // terminal cannot be driven (an unknown TERM, say).
  static std::unique_ptr<Terminal> open();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void touched(pc::Machine& machine) override;
  bool ctrl_d_ends_input() const override { return true; }

  // Gives the terminal back as it was and leaves the final screen's rows on
  // its normal screen.
  void finish(const pc::Machine& machine) override;

  int refreshes() const { return refreshes_; }

 private:
  Terminal() = default;
  void read_keys(pc::Machine& machine, bool wait) override;
  void show(const pc::Machine& machine);
  void take_key(pc::Machine& machine, int status, wint_t key);

  void* screen_ = nullptr;  // the ncurses SCREEN
  void* input_ = nullptr;   // an untouched WINDOW that keys are read through
  bool active_ = false;
  std::vector<pc::Cell> shown_;  // what the terminal shows now
  int shown_from_row_ = -1;
  long last_refresh_ = 0;  // nanoseconds of the coarse monotonic clock
  int refreshes_ = 0;
};

}  // namespace frontend
