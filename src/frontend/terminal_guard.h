// The terminal while a terminal front end has it (full screen or line mode).
// The guard saves the terminal's modes before the front end changes them and
// gives them back exactly once: when the front end is done, from its own
// destructor, or from the crash handler. It also owns the two keys that act
// on the terminal itself, Ctrl-C and Ctrl-Z.
#pragma once

#include <termios.h>

#include <cstdint>
#include <functional>
#include <string>

namespace frontend {

class TerminalGuard {
 public:
  TerminalGuard() = default;
  ~TerminalGuard() { give_back(); }
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Saves the modes of the terminal on standard input, and whether SIGTSTP
  // was ignored at start; call it before anything changes either. False
  // when standard input is not a terminal.
  bool save();
  const termios& saved_modes() const { return saved_; }

  // The front end has set the terminal up as it wants it. From now on
  // giving back calls `leave` (when given) and then restores the saved
  // modes, and a crash signal restores them and writes `reset`. The modes
  // set now are set again when the program continues after Ctrl-Z.
  void taken(std::function<void()> leave, const std::string& reset);

  // Gives the terminal back as it was saved; nothing when it is back already.
  void give_back();

  // Ctrl-C ends the program with status 130. Ctrl-Z gives the terminal back,
  // stops the program until it is continued and takes the terminal again,
  // then returns true; when SIGTSTP was ignored at start it is an ordinary
  // key. False for an ordinary key.
  bool control_key(std::uint8_t code);

 private:
  void hold();  // the terminal counts as taken, and a crash gives it back
  void suspend();

  termios saved_{};    // the modes before the front end took the terminal
  termios program_{};  // the modes the front end set
  bool may_suspend_ = false;
  bool taken_ = false;
  std::function<void()> leave_;
  std::string reset_;
};

}  // namespace frontend
