// The transcript front end and its reading and writing of file descriptors.
#include "frontend/transcript.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "frontend/screen_text.h"
#include "pc/runtime.h"

namespace frontend {
namespace {

[[noreturn]] void cannot_read() {
  throw pc::Stopped{1, std::string("varno: cannot read the input: ") + std::strerror(errno)};
}

// A file descriptor read in blocks and handed out a byte at a time.
class ByteReader {
 public:
  explicit ByteReader(int fd) : fd_(fd) {}
  int operator()() {
    if (next_ == filled_) {
      const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
      if (got < 0 && errno == EINTR) return Transcript::kNoByteYet;
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // a non-blocking input
        // A signal ends the wait, and the key poll looks at it; a poll that
        // fails but for a signal would fail as fast again.
        pollfd input{fd_, POLLIN, 0};
        if (::poll(&input, 1, -1) < 0 && errno != EINTR) cannot_read();
        return Transcript::kNoByteYet;
      }
      if (got < 0) cannot_read();
      if (got == 0) return Transcript::kEndOfInput;
      filled_ = got;
      next_ = 0;
    }
    return buffer_[next_++];
  }

 private:
  int fd_;
  unsigned char buffer_[4096];
  ssize_t filled_ = 0, next_ = 0;
};

// Writes all of a text to a file descriptor, or ends the program.
class TextWriter {
 public:
  explicit TextWriter(int fd) : fd_(fd) {}
  void operator()(std::string_view text) {
    if (lost_) return;
    try {
      write_or_end(fd_, text, "cannot write the transcript");
    } catch (const pc::Stopped&) {
      lost_ = true;
      throw;
    }
  }

 private:
  int fd_;
  bool lost_ = false;  // once lost, the output is not tried again
};

}  // namespace

std::unique_ptr<Transcript> Transcript::on_standard_streams() {
  auto reader = std::make_shared<ByteReader>(STDIN_FILENO);
  auto writer = std::make_shared<TextWriter>(STDOUT_FILENO);
  return std::make_unique<Transcript>([reader] { return (*reader)(); },
                                      [writer](std::string_view text) { (*writer)(text); });
}

void Transcript::read_keys(pc::Machine& machine, bool wait) {
  if (!wait) return;  // nobody is at a keyboard: a poll never sees a key
  const int byte = read_();
  if (byte == kNoByteYet) return;
  if (byte == kEndOfInput) return machine.end_input();
  const bool lf_of_crlf = byte == '\n' && after_cr_;
  after_cr_ = byte == '\r';
  if (lf_of_crlf) return;
  machine.type_key(byte == '\n' ? 0x0D : static_cast<std::uint8_t>(byte));
}

void Transcript::row_leaving(std::span<const pc::Cell> row) { write_(row_as_text(row) + '\n'); }

void Transcript::finish(const pc::Machine& machine) { write_(final_screen(machine)); }

}  // namespace frontend
