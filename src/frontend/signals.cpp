// The signal handlers and the check of what they noted.
#include "frontend/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>
#include <system_error>

#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {
namespace {

constexpr int kCrashSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGSYS,  SIGTRAP};

volatile std::sig_atomic_t ending_signal = 0;

// The screen library's descriptor and /dev/null, once it is to be silenced.
volatile std::sig_atomic_t screen_output = -1;
int null_output = -1;

// What the crash handler gives back. Written only while terminal_taken is
// 0; the fences keep the compiler from moving the writes past the flag's.
termios saved_modes{};
char reset_sequence[kCrashResetRoom];
std::size_t reset_length = 0;
volatile std::sig_atomic_t terminal_taken = 0;
bool crash_handlers_installed = false;

// A write from a handler that is done with the program gives up on a
// terminal that takes nothing at once.
bool never_wait() { return true; }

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
// back and SA_NODEFER lets the raise through at once.
void give_back_and_crash(int signal) {
  if (terminal_taken != 0) {
    std::atomic_signal_fence(std::memory_order_acquire);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes) != 0)
      pc::write_all(STDERR_FILENO, "varno: cannot give the terminal its modes back\n", never_wait);
    pc::write_all(STDOUT_FILENO, {reset_sequence, reset_length}, never_wait);
  }
  std::raise(signal);
}

[[noreturn]] void cannot_catch(const char* which) {
  throw std::system_error(errno, std::generic_category(), std::string("cannot catch ") + which);
}

// Installs `handler` for `signal` unless the signal was ignored at start;
// `found` receives the action it replaces. False, with errno, when either
// call fails.
bool install(int signal, void (*handler)(int), int flags, struct sigaction& found) {
  if (::sigaction(signal, nullptr, &found) != 0) return false;
  if (found.sa_handler == SIG_IGN) return true;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

EndingSignals::EndingSignals() {
  ending_signal = 0;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (install(kEndingSignals[i], note_signal, 0, found_[i])) continue;
    const int error = errno;
    for (std::size_t j = 0; j < i; ++j) ::sigaction(kEndingSignals[j], &found_[j], nullptr);
    errno = error;
    cannot_catch("the ending signals");
  }
}

// Putting back actions read from the same signals cannot fail.
EndingSignals::~EndingSignals() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    ::sigaction(kEndingSignals[i], &found_[i], nullptr);
  ending_signal = 0;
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

std::vector<std::string> restore_terminal_on_crash(const termios& modes,
                                                   std::span<const Capability> reset) {
  terminal_taken = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  saved_modes = modes;
  reset_length = 0;
  std::vector<std::string> left_out;
  for (const Capability& capability : reset) {
    const std::string_view sequence = capability.sequence;
    if (sequence.size() > sizeof reset_sequence - reset_length) {
      left_out.push_back(capability.name);
      continue;
    }
    std::memcpy(reset_sequence + reset_length, sequence.data(), sequence.size());
    reset_length += sequence.size();
  }
  std::atomic_signal_fence(std::memory_order_release);
  terminal_taken = 1;
  if (!crash_handlers_installed) {
    for (int signal : kCrashSignals) {
      struct sigaction found {};
      if (!install(signal, give_back_and_crash, SA_RESETHAND | SA_NODEFER, found)) {
        terminal_taken = 0;
        cannot_catch("the crash signals");
      }
    }
    crash_handlers_installed = true;
  }
  return left_out;
}

void forget_terminal_on_crash() { terminal_taken = 0; }

}  // namespace frontend
