// The write loop.
#include "pc/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pc {
namespace {

// One write that does not wait. O_NONBLOCK belongs to the open file, which
// others may share, so it is set for this write only.
ssize_t write_at_once(int fd, std::string_view bytes) {
  const int flags = ::fcntl(fd, F_GETFL);
  const bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (blocking) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (blocking) ::fcntl(fd, F_SETFL, flags);
  errno = error;
  return written;
}

}  // namespace

int write_all(int fd, std::string_view bytes, Ending ending) {
  while (!bytes.empty()) {
    const bool hurry = ending != nullptr && ending();
    const ssize_t written =
        hurry ? write_at_once(fd, bytes) : ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (hurry) return EINTR;
      pollfd output{fd, POLLOUT, 0};
      // Until it takes bytes, or a signal comes; a poll that fails so
      // would fail as fast again.
      if (::poll(&output, 1, -1) < 0 && errno != EINTR) return errno;
      continue;
    }
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace pc
