// The write loop.
#include "pc/write_all.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace pc {
namespace {

// Waits until `fd` takes bytes, for at most `milliseconds` (-1: no limit);
// a signal ends the wait early.
bool wait_to_write(int fd, int milliseconds) {
  pollfd output{fd, POLLOUT, 0};
  return ::poll(&output, 1, milliseconds) > 0 && (output.revents & POLLOUT) != 0;
}

}  // namespace

bool takes_bytes_now(int fd) { return wait_to_write(fd, 0); }

int write_all(int fd, std::string_view bytes, Ending ending) {
  while (!bytes.empty()) {
    const bool hurry = ending != nullptr && ending();
    if (hurry && !takes_bytes_now(fd)) return EINTR;
    // A pipe that takes bytes at all takes PIPE_BUF of them without blocking.
    const std::size_t size = hurry ? std::min<std::size_t>(bytes.size(), PIPE_BUF) : bytes.size();
    const ssize_t written = ::write(fd, bytes.data(), size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (hurry) return EINTR;
      wait_to_write(fd, -1);
      continue;
    }
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace pc
