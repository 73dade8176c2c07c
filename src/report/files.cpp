// The report's directory, claimed and held, and writes relative to it.
#include "report/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "documents/contents.h"
#include "report/directory_path.h"
#include "pc/write_all.h"

namespace report {
namespace {

std::string reason(int error) { return std::strerror(error); }

Claimed refused(std::string refusal) { return {std::nullopt, std::move(refusal)}; }

// Whether another session holds the directory's lock; this one takes it
// otherwise, until the descriptor is closed. A file system without locks
// (some network ones) cannot tell, and the look for a report that follows
// still keeps an earlier report.
bool in_use(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; }

// Whether the directory holds an entry by the name of a report's file (of
// any kind: a session could not replace it either), and the errno when it
// cannot be read.
struct Holding {
  bool report = false;
  int error = 0;
};
Holding holding(int fd) {
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = own < 0 ? nullptr : ::fdopendir(own);
  if (entries == nullptr) {
    const Holding unread{false, errno};
    if (own >= 0) ::close(own);
    return unread;
  }
  Holding found;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(entries);
    if (entry == nullptr) {
      found.error = errno;
      break;
    }
    if (documents::report_file_name(entry->d_name)) {
      found.report = true;
      break;
    }
  }
  ::closedir(entries);
  return found;
}

}  // namespace

Claimed Directory::claim(const std::string& path, Letters letters) {
  std::string refusal;
  const int fd = open_directory(path, refusal);
  if (fd < 0) return refused(refusal);
  Directory directory(fd, path, std::move(letters));  // closed, and so unlocked, when refused
  // The lock first, then the look: a session that held the directory
  // before has left its files by the time this one gets the lock.
  if (in_use(fd)) return refused(quoted(path) + " is in use by another session");
  const Holding held = holding(fd);
  if (held.error != 0) return refused("cannot read " + quoted(path) + ": " + reason(held.error));
  if (held.report)
    return refused(quoted(path) + " already holds a report; name a new or empty directory");
  // A file under the longest name the session can write, so that no file
  // fails later for the length of its name.
  const Temporary probe = directory.create_temporary(documents::longest_name());
  if (probe.fd < 0) return refused("cannot write in " + quoted(path) + ": " + reason(probe.error));
  ::close(probe.fd);
  ::unlinkat(fd, probe.name.c_str(), 0);
  return {std::move(directory), {}};
}

std::string Directory::random_letters() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // From the system's random source, a call for all eight.
  std::uint8_t bytes[8] = {};
  for (std::size_t got = 0; got < sizeof bytes;) {
    const ssize_t more = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (more > 0) got += static_cast<std::size_t>(more);
    else if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "getrandom");
  }
  std::string letters(8, ' ');
  for (std::size_t i = 0; i < letters.size(); ++i)
    letters[i] = kAlphabet[bytes[i] % kAlphabet.size()];
  return letters;
}

Directory::Directory(int fd, std::string path, Letters letters)
    : fd_(fd), path_(std::move(path)), letters_(std::move(letters)) {}

Directory::Directory(Directory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      letters_(std::move(other.letters_)) {}

Directory::~Directory() {
  if (fd_ >= 0) ::close(fd_);
}

void Directory::let_go() {
  // The session's descriptor, and the lock that goes with it, replaced by
  // one opened here anew; without one, every write fails.
  const int own = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own >= 0 && ::dup3(own, fd_, O_CLOEXEC) >= 0) {
    ::close(own);
    return;
  }
  if (own >= 0) ::close(own);
  ::close(fd_);
  fd_ = -1;
}

Directory::Temporary Directory::create_temporary(const std::string& name) const {
  // O_EXCL: a name that is already there, a link included, is never opened;
  // another one is tried.
  constexpr int kTries = 100;
  int error = EEXIST;
  for (int i = 0; i < kTries && error == EEXIST; ++i) {
    std::string temporary = name + ".tmp-" + letters_();
    const int fd = ::openat(fd_, temporary.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return {fd, std::move(temporary), 0};
    error = errno;
  }
  return {-1, {}, error};
}

std::optional<std::string> Directory::write(const std::string& name,
                                            const Producer& produce) const {
  const Temporary temporary = create_temporary(name);
  if (temporary.fd < 0) return reason(temporary.error);
  // The pieces gathered into writes of a buffer's size; after an error the
  // rest is made but not written.
  constexpr std::size_t kBuffer = 64 * 1024;
  std::string buffer;
  buffer.reserve(kBuffer);
  int error = 0;
  auto flush = [&] {
    if (error == 0) error = pc::write_all(temporary.fd, buffer);
    buffer.clear();
  };
  auto put = [&](std::string_view piece) {
    if (buffer.size() + piece.size() > kBuffer) flush();
    if (piece.size() >= kBuffer) {
      if (error == 0) error = pc::write_all(temporary.fd, piece);
    } else {
      buffer += piece;
    }
  };
  try {
    produce(put);
  } catch (...) {
    ::close(temporary.fd);
    ::unlinkat(fd_, temporary.name.c_str(), 0);
    throw;
  }
  flush();
  if (::close(temporary.fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(fd_, temporary.name.c_str(), fd_, name.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlinkat(fd_, temporary.name.c_str(), 0);
  return reason(error);
}

std::optional<std::string> Directory::remove(const std::string& name) const {
  if (::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT) return std::nullopt;
  return reason(errno);
}

std::optional<std::string> Directory::write(const std::string& name,
                                            std::string_view content) const {
  return write(name, [content](const Put& put) { put(content); });
}

Directory::Read Directory::read(const std::string& name) const {
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, errno == ENOENT ? "" : reason(errno)};
  std::string content;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return {std::nullopt, reason(error)};
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return {std::move(content), {}};
}

}  // namespace report
