// The signal handlers and the check of what they noted.
#include "frontend/signals.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int kCrashSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
                                 SIGILL,  SIGSYS,  SIGTRAP, SIGXCPU, SIGXFSZ};

volatile std::sig_atomic_t ending_signal = 0;

// What the crash handler gives back; written before it is armed.
termios saved_modes{};
char reset_sequence[256];
std::size_t reset_length = 0;
volatile std::sig_atomic_t terminal_taken = 0;

void note_signal(int signal) { ending_signal = signal; }

// Async-signal-safe calls only. SA_RESETHAND has put the default action
// back and SA_NODEFER lets the raise through at once.
void give_back_and_crash(int signal) {
  if (terminal_taken != 0) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    pc::write_all(STDOUT_FILENO, {reset_sequence, reset_length});
  }
  std::raise(signal);
}

// Installs `handler` for `signal` unless the signal was ignored at start.
void install(int signal, void (*handler)(int), int flags) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void catch_ending_signals() {
  for (int signal : kEndingSignals) install(signal, note_signal, 0);
}

void end_on_signal() {
  if (ending_signal != 0) throw pc::Stopped{128 + ending_signal, {}};
}

void restore_terminal_on_crash(const termios& modes, const std::string& reset) {
  terminal_taken = 0;
  saved_modes = modes;
  reset_length = std::min(reset.size(), sizeof reset_sequence);
  std::memcpy(reset_sequence, reset.data(), reset_length);
  terminal_taken = 1;
  for (int signal : kCrashSignals) install(signal, give_back_and_crash, SA_RESETHAND | SA_NODEFER);
}

void forget_terminal_on_crash() { terminal_taken = 0; }

}  // namespace frontend
