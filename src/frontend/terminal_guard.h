// The terminal while a terminal front end has it (full screen or line mode).
// The guard saves the terminal's modes before the front end changes them,
// checks that the terminal took the modes the front end needs, and gives the
// saved ones back exactly once: when the front end is done, from its own
// destructor, or from the crash handler. It also stops the program for
// Ctrl-Z, the terminal given back meanwhile.
//
// Every change of modes is read back: a terminal may report success when it
// took only some of them. What fails is said on standard error once.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/signals.h"

namespace frontend {

// The modes the terminal front ends read keys in: one byte at a time, not
// echoed, with Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-V and CR read as bytes of their
// own; the rest of `modes` as it is.
termios raw_modes(const termios& modes);

// Whether `modes` read keys so.
bool reads_raw(const termios& modes);

class TerminalGuard {
 public:
  TerminalGuard() = default;
  ~TerminalGuard() { give_back_or_say(); }
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Saves the modes of the terminal on standard input, and whether SIGTSTP
  // was ignored at start; call it before anything changes either. False
  // when they cannot be read, which is said unless standard input is no
  // terminal at all.
  bool save();
  const termios& saved_modes() const { return saved_; }

  // Takes the terminal: sets `modes` when given (the full-screen mode has
  // its screen library set its own), reads the modes back and checks that
  // they read keys raw. From then on giving back calls `leave` (when given)
  // and then restores the saved modes, and a crash signal restores them and
  // sends `reset`. False when the terminal does not take the modes, said,
  // with the terminal given back: the front end cannot run on it.
  bool take(const termios* modes, std::function<void()> leave, std::vector<Capability> reset);

  // Gives the terminal back as it was saved; nothing when it is back
  // already. The failure to say, or empty.
  std::string give_back();
  // The same, with the failure said on standard error: for a front end
  // that ends without its finish.
  void give_back_or_say();

  // Whether Ctrl-Z may stop the program: SIGTSTP was not ignored at start.
  bool may_suspend() const { return may_suspend_; }

  // Gives the terminal back, stops the program as Ctrl-Z would and, once it
  // is continued, takes the terminal again in the modes it had. Ends the
  // program (pc::Stopped, status 1) when the terminal cannot be given back
  // or taken again.
  void suspend();

 private:
  void restore_on_crash();

  termios saved_{};    // the modes before the front end took the terminal
  termios program_{};  // the modes the front end took it in
  bool may_suspend_ = false;
  bool taken_ = false;
  std::function<void()> leave_;
  std::vector<Capability> reset_;
};

}  // namespace frontend
