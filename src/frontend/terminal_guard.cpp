// The taken terminal: its modes saved, checked and given back, and Ctrl-Z.
#include "frontend/terminal_guard.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "pc/runtime.h"

namespace frontend {
namespace {

constexpr tcflag_t kRawLocal = ICANON | ECHO | ISIG | IEXTEN;
constexpr tcflag_t kRawInput = IXON | ICRNL;

// The modes of the terminal on standard input read into `modes`, or set
// from them; each returns 0 or the errno of the call that failed.
int read_modes(termios& modes) {
  while (::tcgetattr(STDIN_FILENO, &modes) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

int set_modes(const termios& modes) {
  while (::tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string because(const char* what, int error, const char* then = "") {
  return std::string("varno: ") + what + ": " + std::strerror(error) + then;
}

void say(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

constexpr const char* kInstead = "; using a transcript";

// Sets `modes` when given and reads back what the terminal took into
// `taken`: a failure to say, or empty.
std::string set_raw(const termios* modes, termios& taken, const char* then) {
  if (modes != nullptr)
    if (const int error = set_modes(*modes)) return because("cannot set the terminal's modes", error, then);
  if (const int error = read_modes(taken)) return because("cannot read the terminal's modes", error, then);
  if (!reads_raw(taken)) return std::string("varno: the terminal did not take its new modes") + then;
  return {};
}

}  // namespace

termios raw_modes(const termios& modes) {
  termios raw = modes;
  raw.c_lflag &= ~kRawLocal;
  raw.c_iflag &= ~kRawInput;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool reads_raw(const termios& modes) {
  return (modes.c_lflag & kRawLocal) == 0 && (modes.c_iflag & kRawInput) == 0 &&
         modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0;
}

void TerminalGuard::give_back_or_say() {
  if (const std::string failure = give_back(); !failure.empty()) say(failure);
}

bool TerminalGuard::save() {
  if (const int error = read_modes(saved_)) {
    if (error != ENOTTY) say(because("cannot read the terminal's modes", error, kInstead));
    return false;
  }
  struct sigaction stop {};
  if (::sigaction(SIGTSTP, nullptr, &stop) != 0) {
    say(because("cannot read the action of SIGTSTP", errno, kInstead));
    return false;
  }
  may_suspend_ = stop.sa_handler != SIG_IGN;
  return true;
}

bool TerminalGuard::take(const termios* modes, std::function<void()> leave,
                         std::vector<Capability> reset) {
  leave_ = std::move(leave);
  reset_ = std::move(reset);
  taken_ = true;  // whatever was changed is given back from here on
  std::string failure = set_raw(modes, program_, kInstead);
  if (failure.empty()) {
    try {
      restore_on_crash();
    } catch (const std::system_error& error) {
      failure = std::string("varno: ") + error.what() + kInstead;
    }
  }
  if (failure.empty()) return true;
  say(failure);
  give_back_or_say();
  return false;
}

// Said once, when the terminal is taken; after each Ctrl-Z the crash
// handler is armed again with the same sequences.
void TerminalGuard::restore_on_crash() {
  for (const std::string& name : restore_terminal_on_crash(saved_, reset_))
    say("varno: the reset sent on a crash leaves out " + name + ", which does not fit in its " +
        std::to_string(kCrashResetRoom) + " bytes");
}

std::string TerminalGuard::give_back() {
  if (!taken_) return {};
  taken_ = false;
  forget_terminal_on_crash();
  if (leave_) leave_();
  const int error = set_modes(saved_);
  termios now{};
  const int read_error = read_modes(now);
  if (read_error == 0 && same_modes(now, saved_)) return {};  // as it was, whatever the call said
  if (error == EIO || read_error == EIO) return {};  // hung up: it has no modes to give back
  if (error != 0) return because("cannot give the terminal its modes back", error);
  if (read_error != 0) return because("cannot read the terminal's modes", read_error);
  return "varno: the terminal did not take its modes back";
}

// Stops the program as Ctrl-Z would: by SIGTSTP's default action, not by
// the handler that ncurses puts there in full-screen mode.
void TerminalGuard::suspend() {
  if (const std::string failure = give_back(); !failure.empty()) throw pc::Stopped{1, failure};
  struct sigaction stop {};
  struct sigaction found {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  if (::sigaction(SIGTSTP, &stop, &found) != 0)
    throw pc::Stopped{1, because("cannot stop the program", errno)};
  std::raise(SIGTSTP);  // here the program waits until it is continued
  if (::sigaction(SIGTSTP, &found, nullptr) != 0)
    throw pc::Stopped{1, because("cannot stop the program", errno)};
  taken_ = true;
  std::string failure = set_raw(&program_, program_, "");
  if (failure.empty()) restore_terminal_on_crash(saved_, reset_);
  if (!failure.empty()) throw pc::Stopped{1, failure};
}

}  // namespace frontend
