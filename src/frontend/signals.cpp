// The handlers of the ending signals and the check of what they noted.
#include "frontend/signals.h"

#include <csignal>

#include "pc/runtime.h"

namespace frontend {
namespace {

volatile std::sig_atomic_t ending_signal = 0;

void note_signal(int signal) { ending_signal = signal; }

}  // namespace

void catch_ending_signals() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
}

void end_on_signal() {
  if (ending_signal != 0) throw pc::Stopped{128 + ending_signal, {}};
}

}  // namespace frontend
