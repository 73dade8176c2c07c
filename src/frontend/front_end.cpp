// What the front ends share: the key poll and the write.
#include "frontend/front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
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

constexpr auto kLongestStretch = std::chrono::milliseconds(100);

// The time from now until `until`, none when it has passed.
timespec from_now_until(pc::Instant until) {
  const auto left = std::max(until - std::chrono::steady_clock::now(),
                             std::chrono::steady_clock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
}

}  // namespace

void FrontEnd::wait_until(pc::Machine& machine, pc::Instant until) {
  for (;;) {
    end_on_signal();
    const pc::Instant now = std::chrono::steady_clock::now();
    if (now >= until) return;
    wait_a_while(machine, std::min(until, now + kLongestStretch));
  }
}

void FrontEnd::wait_a_while(pc::Machine& /*machine*/, pc::Instant until) {
  const timespec left = from_now_until(until);
  ::ppoll(nullptr, 0, &left, nullptr);  // a signal ends it early
}

bool FrontEnd::input_by(pc::Instant until) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const timespec left = from_now_until(until);
  if (::ppoll(&input, 1, &left, nullptr) <= 0) return false;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0) return true;
  const timespec rest = from_now_until(until);  // nothing more can come
  ::ppoll(nullptr, 0, &rest, nullptr);
  return false;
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
