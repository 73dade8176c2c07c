// The signal handlers and the check of what they noted.
#include "frontend/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {
namespace {

// SIGXCPU: the soft limit of CPU time (ulimit -S -t) asks the program to
// stop, as the hard limit, which kills, does not.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU};
constexpr int kCrashSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};

volatile std::sig_atomic_t ending_signal = 0;

// The screen library's descriptor and /dev/null, once it is to be silenced.
volatile std::sig_atomic_t screen_output = -1;
int null_output = -1;

// What the crash handler gives back; written before it is armed.
termios saved_modes{};
char reset_sequence[256];
std::size_t reset_length = 0;
volatile std::sig_atomic_t terminal_taken = 0;

bool always() { return true; }

void silence_screen() {
  const int interrupted_errno = errno;
  if (screen_output >= 0) ::dup2(null_output, screen_output);
  errno = interrupted_errno;
}

void note_signal(int signal) {
  ending_signal = signal;
  silence_screen();
}

// Async-signal-safe calls only. SA_RESETHAND has put the default action
// back and SA_NODEFER lets the raise through at once. A terminal that takes
// no output is not waited for.
void give_back_and_crash(int signal) {
  if (terminal_taken != 0) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
    pc::write_all(STDOUT_FILENO, {reset_sequence, reset_length}, always);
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

bool ending_signal_noted() { return ending_signal != 0; }

void silence_screen_on_signal(int fd) {
  if (null_output < 0) null_output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_output < 0) return;
  screen_output = fd;
  if (ending_signal != 0) silence_screen();  // one came before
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
