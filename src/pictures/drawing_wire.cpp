// The wire to the drawing processes: frames, the starter's requests with a
// descriptor passed, and the starter's loop.
#include "pictures/drawing_wire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace pictures {

bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool receive_all(int fd, void* to, std::size_t size) {
  auto* at = static_cast<char*>(to);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

namespace {

// A frame's length that marks a memory file sent with it.
constexpr std::uint32_t kSharedFile = UINT32_MAX;

// Sends `size` bytes and with the first of them the descriptor `passed`,
// if any (none when negative).
bool send_with_descriptor(int fd, const void* bytes, std::size_t size, int passed) {
  iovec part{const_cast<void*>(bytes), size};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (passed >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &passed, sizeof passed);
  }
  for (;;) {
    const ssize_t sent = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return false;
    // The descriptor went with the first byte: the rest as bytes alone.
    return send_all(fd, {static_cast<const char*>(bytes) + sent,
                         size - static_cast<std::size_t>(sent)});
  }
}

// Receives `size` bytes as receive_all() does, and the descriptor that came
// with them, if any, into `passed` (closing one more).
bool receive_with_descriptor(int fd, void* to, std::size_t size, int& passed) {
  auto* at = static_cast<char*>(to);
  while (size > 0) {
    iovec part{at, size};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header))
      if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS) {
        if (passed >= 0) ::close(passed);
        std::memcpy(&passed, CMSG_DATA(header), sizeof passed);
      }
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Appends the whole of the memory file `file` to `into`.
bool read_file(int file, std::string& into) {
  struct stat facts {};
  if (::fstat(file, &facts) != 0) return false;
  const std::size_t had = into.size(), size = static_cast<std::size_t>(facts.st_size);
  into.resize(had + size);
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(file, into.data() + had + done, size - done,
                                static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

SharedBytes::SharedBytes(std::string bytes) {
  file_ = ::memfd_create("varno-drawing", MFD_CLOEXEC);
  std::string_view left = bytes;
  while (file_ >= 0 && !left.empty()) {
    const ssize_t written = ::write(file_, left.data(), left.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ::close(file_), file_ = -1;
    else left.remove_prefix(static_cast<std::size_t>(written));
  }
  if (file_ < 0) bytes_ = std::move(bytes);
}

SharedBytes::~SharedBytes() {
  if (file_ >= 0) ::close(file_);
}

bool SharedBytes::send(int fd) const {
  if (file_ < 0) return send_frame(fd, bytes_);
  const std::uint32_t mark = kSharedFile;
  return send_with_descriptor(fd, &mark, sizeof mark, file_);
}

bool send_frame(int fd, std::string_view bytes) {
  const auto length = static_cast<std::uint32_t>(bytes.size());
  return send_all(fd, {reinterpret_cast<const char*>(&length), sizeof length}) &&
         send_all(fd, bytes);
}

bool receive_frame(int fd, std::string& into, bool& empty) {
  std::uint32_t length = 0;
  int passed = -1;
  if (!receive_with_descriptor(fd, &length, sizeof length, passed)) {
    if (passed >= 0) ::close(passed);
    return false;
  }
  if (length == kSharedFile || passed >= 0) {
    empty = false;
    const bool read = length == kSharedFile && passed >= 0 && read_file(passed, into);
    if (passed >= 0) ::close(passed);
    return read;
  }
  const std::size_t had = into.size();
  into.resize(had + length);
  empty = length == 0;
  return receive_all(fd, into.data() + had, length);
}

void set_apart(pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(0);
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing < 0) ::_exit(127);
  for (int fd = 0; fd <= 2; ++fd) ::dup2(nothing, fd);
  if (nothing > 2) ::close(nothing);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL) ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool send_request(int channel, StarterRequest request, int socket) {
  return send_with_descriptor(channel, &request, sizeof request, socket);
}

void serve_as_starter(int channel, const std::function<void(int socket)>& work) {
  // The starter outlives a signal sent to the whole group (Ctrl-C's, say),
  // so that it can tell how its workers ended; they take the signal as the
  // session would have (ended by it, or ignoring it when the session was
  // started so). It ends with the session all the same.
  constexpr int kGroupSignals[] = {SIGHUP, SIGINT, SIGTERM, SIGQUIT};
  struct sigaction ignore {}, kept[std::size(kGroupSignals)];
  ignore.sa_handler = SIG_IGN;
  for (std::size_t s = 0; s < std::size(kGroupSignals); ++s)
    ::sigaction(kGroupSignals[s], &ignore, &kept[s]);
  for (;;) {
    StarterRequest request{};
    int socket = -1;
    if (!receive_with_descriptor(channel, &request, sizeof request, socket))
      break;  // the session is done
    int answer = 0;
    if (request.kind == StarterRequest::kStart) {
      if (socket < 0) break;
      const pid_t starter = ::getpid();
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::close(channel);
        for (std::size_t s = 0; s < std::size(kGroupSignals); ++s)
          ::sigaction(kGroupSignals[s], &kept[s], nullptr);
        set_apart(starter);
        work(socket);
      }
      answer = pid < 0 ? -errno : pid;
      ::close(socket);
    } else {
      while (::waitpid(request.pid, &answer, 0) < 0 && errno == EINTR) {
      }
    }
    if (::send(channel, &answer, sizeof answer, MSG_NOSIGNAL) < 0) break;
  }
  // The session is done: its idle workers end with it.
  while (::wait(nullptr) > 0 || errno == EINTR) {
  }
  ::_exit(0);
}

}  // namespace pictures
