// Signals. SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM and SIGXCPU
// (the soft limit of CPU time) end the program cleanly: a handler notes the
// signal, and the front end ends the program at its next key poll, or at
// once from a write that would wait.
// The crash signals (SIGQUIT, SIGABRT, SIGSEGV and the like) give a taken
// terminal back from the handler itself and then take their default
// action. A signal ignored when the program starts (under nohup, say) stays
// ignored.
#pragma once

#include <termios.h>

#include <string>

namespace frontend {

// Installs the ending handlers, without SA_RESTART, so that a blocked read
// returns.
void catch_ending_signals();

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

// From now on a crash signal first restores these terminal modes on
// standard input and writes `reset` (the terminal's own sequences that leave
// the alternate screen and show the cursor) to standard output. Only the
// terminal guard calls this and the next.
void restore_terminal_on_crash(const termios& modes, const std::string& reset);

// A crash signal no longer touches the terminal.
void forget_terminal_on_crash();

}  // namespace frontend
