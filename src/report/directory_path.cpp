// The way to the report's directory: walked for planted links, then opened
// or made.
#include "report/directory_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "pc/escaped.h"

namespace report {

std::string quoted(const std::string& path) {
  std::string shown(1, '\'');
  shown += pc::escaped(path);
  return shown += '\'';
}

namespace {

// The first link on the way to `path` that another user put in a directory
// that everyone may write in and that keeps its entries to their owners
// (sticky, as /tmp is): such a link is followed only when its owner is this
// user or the directory's, as the kernel's protected_symlinks rule has it
// where it is on, so that a link planted there cannot send the report, of
// root say, elsewhere. Each link is followed as the system follows it, a
// target's own links included; the walk stops where the path is missing.
// The refusal, or none.
std::optional<std::string> planted_link(const std::string& path) {
  constexpr int kMostLinks = 40;  // the system's own limit
  std::string reached = path.starts_with('/') ? "/" : "";  // a directory, free of links
  auto in_reached = [&reached](const std::string& name) {
    std::string joined = reached;
    if (!joined.empty() && !joined.ends_with('/')) joined += '/';
    return joined += name;
  };
  std::vector<std::string> ahead;  // the components still to walk, the next one last
  auto push = [&ahead](const std::string& text) {
    std::vector<std::string> parts;
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t end = std::min(text.find('/', from), text.size());
      if (end > from) parts.push_back(text.substr(from, end - from));
      from = end + 1;
    }
    ahead.insert(ahead.end(), parts.rbegin(), parts.rend());
  };
  push(path);
  for (int links = 0; !ahead.empty();) {
    const std::string next = in_reached(ahead.back());
    ahead.pop_back();
    struct stat entry {};
    if (::lstat(next.c_str(), &entry) != 0) return std::nullopt;
    if (!S_ISLNK(entry.st_mode)) {
      reached = next;
      continue;
    }
    struct stat holder {};
    const std::string in = reached.empty() ? "." : reached;
    if (::stat(in.c_str(), &holder) == 0 && (holder.st_mode & S_ISVTX) &&
        (holder.st_mode & S_IWOTH) && entry.st_uid != ::geteuid() &&
        entry.st_uid != holder.st_uid)
      return quoted(next) + " is another user's link in " + quoted(in) +
             ", a directory that everyone may write in; it is not followed";
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(next, unread).string();
    if (unread || ++links > kMostLinks) return std::nullopt;  // the open says why
    if (target.starts_with('/')) reached.assign(1, '/');
    push(target);
  }
  return std::nullopt;
}

}  // namespace

int open_directory(const std::string& path, std::string& refusal) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (const auto planted = planted_link(path)) {
    refusal = *planted;
    return -1;
  }
  if (const int fd = ::open(path.c_str(), kFlags); fd >= 0) return fd;
  const int error = errno;
  struct stat status {};
  if (error == ENOENT && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    std::error_code unread;
    const std::string target = std::filesystem::read_symlink(path, unread).string();
    refusal = quoted(path) + " is a link to a missing target " + quoted(target);
    return -1;
  }
  if (error == ENOTDIR && ::stat(path.c_str(), &status) == 0) {
    refusal = quoted(path) + " is not a directory";
    return -1;
  }
  if (error != ENOENT && error != ENOTDIR) {
    refusal = "cannot open " + quoted(path) + ": " + std::strerror(error);
    return -1;
  }
  std::string made = path;  // "d/" made and opened as "d"
  while (made.size() > 1 && made.back() == '/') made.pop_back();
  std::error_code failure;
  const std::filesystem::path parent = std::filesystem::path(made).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, failure);
  if (!failure && ::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST)
    failure.assign(errno, std::generic_category());
  if (failure) {
    refusal = "cannot create " + quoted(path) + ": " + failure.message();
    return -1;
  }
  const int fd = ::open(made.c_str(), kFlags | O_NOFOLLOW);
  if (fd < 0) refusal = "cannot open " + quoted(path) + ": " + std::strerror(errno);
  return fd;
}

}  // namespace report
