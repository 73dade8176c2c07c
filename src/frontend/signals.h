// Signals. SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM and SIGXCPU
// (the soft limit of CPU time) end the program cleanly: a handler notes the
// signal, and the front end ends the program at its next key poll, or at
// once from a write that would wait.
// The crash signals (SIGQUIT, SIGABRT, SIGSEGV and the like) give a taken
// terminal back from the handler itself and then take their default
// action. A signal ignored when the program starts (under nohup, say) stays
// ignored.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace frontend {

// SIGXCPU: the soft limit of CPU time (ulimit -S -t) asks the program to
// stop, as the hard limit, which kills, does not.
inline constexpr std::array<int, 7> kEndingSignals = {SIGTERM, SIGHUP,  SIGINT, SIGUSR1,
                                                      SIGUSR2, SIGALRM, SIGXCPU};

// The ending signals caught for as long as this lives, each by a handler
// that notes it, installed without SA_RESTART so that a blocked read
// returns. Its end puts back the actions it found and forgets a signal
// noted, so that a test can start afresh; one lives at a time.
class EndingSignals {
 public:
  // Throws std::system_error when a handler cannot be installed.
  EndingSignals();
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  std::array<struct sigaction, kEndingSignals.size()> found_{};  // the actions before
};

// Ends the program (status 128 + the signal) when one has arrived.
void end_on_signal();

// Whether an ending signal has arrived; the front ends' writes wait no
// longer once one has.
bool ending_signal_noted();

// From now on an ending signal points `fd`, the screen library's own
// descriptor for the terminal, at /dev/null. The library writes again after
// an interrupted write, so that only this ends a write of its that waits for
// a terminal nobody reads; nothing it writes after an ending signal reaches
// the terminal. The full-screen mode calls this, and again with -1 before it
// closes the descriptor.
void silence_screen_on_signal(int fd);

// One of the terminal's own sequences, by the name of its capability.
struct Capability {
  std::string name;  // rmcup, cnorm, ...
  std::string sequence;
};

// The room for the sequences that a crash sends.
inline constexpr std::size_t kCrashResetRoom = 256;

// From now on a crash signal first restores these terminal modes on
// standard input and writes the sequences of `reset` (those that leave the
// alternate screen and show the cursor) to standard output: each whole, in
// their order, as many as fit in kCrashResetRoom bytes. Returns the names
// of those left out. Throws std::system_error when the crash handlers
// cannot be installed. Only the terminal guard calls this and the next.
std::vector<std::string> restore_terminal_on_crash(const termios& modes,
                                                   std::span<const Capability> reset);

// A crash signal no longer touches the terminal.
void forget_terminal_on_crash();

}  // namespace frontend
