// The report directory and whole-file writes.
#include "report/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "pc/write_all.h"

namespace report {
namespace {

std::string reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> prepare_directory(const std::string& directory) {
  std::error_code error;
  if (std::filesystem::exists(directory, error) &&
      !std::filesystem::is_directory(directory, error))
    return "'" + directory + "' is not a directory";
  std::filesystem::create_directories(directory, error);
  if (error) return "cannot create '" + directory + "': " + error.message();
  const std::string probe = directory + "/.varno-probe-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return "cannot write in '" + directory + "': " + reason(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

std::optional<std::string> write_file(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return reason(errno);
  if (const int error = pc::write_all(fd, content); error != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return reason(error);
  }
  if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return reason(error);
  }
  return std::nullopt;
}

}  // namespace report
