// The report's files: a directory that one session holds, and writes that a
// reader never sees half done and that no one else can redirect.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace report {

struct Claimed;

// The report's directory, opened once and held for the session: every file
// is made relative to it, so the directory cannot be swapped for another
// under the session's feet, and it is locked, so that no second session
// writes in it at the same time.
class Directory {
 public:
  // Where the random part of a temporary file's name comes from.
  using Letters = std::function<std::string()>;

  // Opens the directory at `path`, made with its parents if missing, and
  // claims it for this session. It is refused when it is in use by another
  // session, already holds a file of a report, cannot hold the report's
  // files, or is reached through another user's link in a directory that
  // everyone may write in (sticky, as /tmp); the refusal names it.
  static Claimed claim(const std::string& path, Letters letters = random_letters);
  // Eight random letters and digits, from the system's random source.
  static std::string random_letters();

  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) = delete;
  ~Directory();

  // Takes each next piece of a file's content.
  using Put = std::function<void(std::string_view)>;
  // Makes a file's content a piece at a time, handing each to `put`.
  using Producer = std::function<void(const Put& put)>;

  // Writes the file `name` as `produce` makes it, piece by piece, so that
  // however large the file, its content is never held whole: into a new
  // file under a random temporary name, which cannot have been there
  // before nor be a link, then renamed over `name` (a link there is
  // replaced, not followed). The reason when it fails, and nothing left
  // behind; an exception from `produce` leaves nothing behind either, and
  // goes on to the caller.
  std::optional<std::string> write(const std::string& name, const Producer& produce) const;
  // Writes `content` whole as the file `name`, as above.
  std::optional<std::string> write(const std::string& name, std::string_view content) const;

  // The content of the file `name` in the directory, never through a link:
  // none and no reason when there is no such file, none and the reason when
  // it cannot be read.
  struct Read {
    std::optional<std::string> content;
    std::string failure;
  };
  Read read(const std::string& name) const;
  // Removes the file `name`, a link there included (not what it points to);
  // the reason when it cannot, none when it is not there.
  std::optional<std::string> remove(const std::string& name) const;

  // In a process of the session's own (one that draws its pictures): the
  // directory held by a descriptor of this process's, which holds no lock,
  // so that the process never keeps the directory locked for longer than
  // the session does.
  void let_go();

  // The directory as the user named it.
  const std::string& path() const { return path_; }

 private:
  Directory(int fd, std::string path, Letters letters);
  // A new file for `name`'s content, open for writing, and its temporary
  // name; fd -1 and the errno when it cannot be made.
  struct Temporary {
    int fd;
    std::string name;
    int error;
  };
  Temporary create_temporary(const std::string& name) const;

  int fd_;
  std::string path_;
  Letters letters_;
};

// A claimed directory, or why it was refused.
struct Claimed {
  std::optional<Directory> directory;
  std::string refusal;
};

}  // namespace report
