// What the front ends share: the key poll, the terminal's own keys and the
// write.
#include "frontend/front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "frontend/signals.h"
#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {

void FrontEnd::fetch_keys(pc::Machine& machine, bool wait) {
  end_on_signal();
  read_keys(machine, wait);
}

namespace {

constexpr std::uint8_t kCtrlC = 0x03, kCtrlZ = 0x1A;

constexpr auto kLongestStretch = std::chrono::milliseconds(100);

// The time from now until `until`, none when it has passed.
timespec from_now_until(pc::Instant until) {
  const auto left = std::max(until - std::chrono::steady_clock::now(),
                             std::chrono::steady_clock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
}

// ppoll on `input` (or nothing) until `until` or a signal. A wait that
// fails for anything but a signal ends the program: made again at once, the
// paced wait would take the processor whole.
int poll_until(pollfd* input, pc::Instant until) {
  const timespec left = from_now_until(until);
  const int ready = ::ppoll(input, input == nullptr ? 0 : 1, &left, nullptr);
  if (ready < 0 && errno != EINTR)
    throw pc::Stopped{1, std::string("varno: cannot wait for the pace: ") + std::strerror(errno)};
  return ready;
}

// A signal ends it early.
void sleep_until(pc::Instant until) { poll_until(nullptr, until); }

}  // namespace

void FrontEnd::wait_until(pc::Machine& machine, pc::Instant until) {
  for (;;) {
    end_on_signal();
    const pc::Instant now = std::chrono::steady_clock::now();
    if (now >= until) return;
    wait_a_while(machine, std::min(until, now + kLongestStretch));
  }
}

void FrontEnd::wait_a_while(pc::Machine& /*machine*/, pc::Instant until) { sleep_until(until); }

bool FrontEnd::input_by(pc::Instant until) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll_until(&input, until) <= 0) return false;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return true;
  sleep_until(until);  // nothing more can come
  return false;
}

void TerminalFrontEnd::take_codes(pc::Machine& machine, const KeyDecoder::Keys& codes) {
  for (const std::uint8_t code : codes) {
    if (code == kCtrlC) throw pc::Stopped{130, {}};
    if (code == kCtrlZ && suspend()) {
      resumed(machine);
    } else {
      machine.type_key(code);
    }
  }
}

bool TerminalFrontEnd::suspend() {
  if (!guard_.may_suspend()) return false;
  guard_.suspend();
  return true;
}

void write_or_end(int fd, std::string_view text, const char* failure) {
  if (const int error = pc::write_all(fd, text, ending_signal_noted); error != 0)
    end_for_failed_write(error, failure);
}

void end_for_failed_write(int error, const char* failure) {
  end_on_signal();
  throw pc::Stopped{1, std::string("varno: ") + failure + ": " + std::strerror(error)};
}

}  // namespace frontend
