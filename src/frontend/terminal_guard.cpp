// The taken terminal: its modes saved and given back, Ctrl-C and Ctrl-Z.
#include "frontend/terminal_guard.h"

#include <unistd.h>

#include <csignal>
#include <utility>

#include "frontend/signals.h"
#include "pc/runtime.h"

namespace frontend {
namespace {

constexpr std::uint8_t kCtrlC = 0x03, kCtrlZ = 0x1A;

}  // namespace

bool TerminalGuard::save() {
  if (::tcgetattr(STDIN_FILENO, &saved_) != 0) return false;
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  may_suspend_ = stop.sa_handler != SIG_IGN;
  return true;
}

void TerminalGuard::taken(std::function<void()> leave, const std::string& reset) {
  ::tcgetattr(STDIN_FILENO, &program_);
  leave_ = std::move(leave);
  reset_ = reset;
  hold();
}

void TerminalGuard::hold() {
  taken_ = true;
  restore_terminal_on_crash(saved_, reset_);
}

void TerminalGuard::give_back() {
  if (!taken_) return;
  taken_ = false;
  forget_terminal_on_crash();
  if (leave_) leave_();
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

bool TerminalGuard::control_key(std::uint8_t code) {
  if (code == kCtrlC) throw pc::Stopped{130, {}};
  if (code != kCtrlZ || !may_suspend_) return false;
  suspend();
  return true;
}

// Stops the program as Ctrl-Z would: by SIGTSTP's default action, not by
// the handler that ncurses puts there in full-screen mode.
void TerminalGuard::suspend() {
  give_back();
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  std::raise(SIGTSTP);  // here the program waits until it is continued
  sigaction(SIGTSTP, &previous, nullptr);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &program_);
  hold();
}

}  // namespace frontend
