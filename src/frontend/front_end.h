// The front ends: where the stand-in PC meets the real world. Each is a
// pc::Host; open_front_end.h chooses one at start.
#pragma once

#include <string_view>

#include "frontend/key_decoder.h"
#include "frontend/terminal_guard.h"
#include "pc/machine.h"

namespace frontend {

// What every front end shares: it checks for pending signals at every key
// poll and during a paced wait, so that a wait can always be ended.
class FrontEnd : public pc::Host {
 public:
  void fetch_keys(pc::Machine& machine, bool wait) final;
  // Waits in stretches of at most a tenth of a second, with a look at the
  // signals after each.
  void wait_until(pc::Machine& machine, pc::Instant until) final;

 protected:
  // Moves typed keys into the keyboard buffer. With `wait`, waits a while
  // for one; it may return without one, and the machine then asks again.
  virtual void read_keys(pc::Machine& machine, bool wait) = 0;
  // One stretch of a paced wait, ending by `until` or at a signal. By
  // default it sleeps: no key is read during a run.
  virtual void wait_a_while(pc::Machine& machine, pc::Instant until);
  // Waits until `until`, a signal, or something to read on standard input;
  // whether there is something to read. A terminal hung up sleeps to `until`.
  static bool input_by(pc::Instant until);
};

// What the two terminal modes share: the guard of the taken terminal, the
// decoding of its keys, and the keys that act on the terminal itself.
class TerminalFrontEnd : public FrontEnd {
 public:
  bool ctrl_d_ends_input() const override { return true; }

 protected:
  // Types each code into the keyboard buffer, but for Ctrl-C, which ends
  // the program with status 130, and Ctrl-Z, which suspends it (when it may
  // be suspended; else it is a key) and has the screen shown again once the
  // program is continued.
  void take_codes(pc::Machine& machine, const KeyDecoder::Keys& codes);
  // The program goes on after Ctrl-Z: the terminal shows the screen again.
  virtual void resumed(pc::Machine& machine) = 0;
  // Stops the program until it is continued, the terminal given back
  // meanwhile; false when it may not be stopped.
  virtual bool suspend();

  TerminalGuard guard_;  // gives the terminal back
  KeyDecoder decoder_;
};

// Writes all of `text` to the file descriptor, or ends the program with
// status 1 and the reason after `failure` ("cannot write the transcript").
// Once an ending signal has arrived it writes only what the descriptor takes
// at once, and a write given up ends the program by that signal.
void write_or_end(int fd, std::string_view text, const char* failure);

// Ends the program for a write that failed with `error`: by the ending
// signal that made it give up, else with status 1 and the reason.
[[noreturn]] void end_for_failed_write(int error, const char* failure);

// The failure of a write to a terminal, in either terminal mode.
inline constexpr const char* kCannotWriteTerminal = "cannot write to the terminal";

}  // namespace frontend
