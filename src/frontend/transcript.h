// The transcript front end, for input or output that is not a terminal.
// Every input byte is one key (LF, CR and CR LF are Enter); at the end of the
// input every read answers Enter. Each row that scrolls off the top, and at
// the end the rows of the final screen, are written as lines of text.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "frontend/front_end.h"

namespace frontend {

class Transcript : public FrontEnd {
 public:
  static constexpr int kEndOfInput = -1, kNoByteYet = -2;
  // The next input byte, kEndOfInput, or kNoByteYet when a read was
  // interrupted or found nothing yet.
  using ReadByte = std::function<int()>;
  using Write = std::function<void(std::string_view)>;

  Transcript(ReadByte read, Write write) : read_(std::move(read)), write_(std::move(write)) {}

  // Reads file descriptor 0 and writes file descriptor 1; a read or a write
  // that fails ends the program with status 1 and the reason.
  static std::unique_ptr<Transcript> on_standard_streams();

  void row_leaving(std::span<const pc::Cell> row) override;
  // Writes the final screen.
  void finish(const pc::Machine& machine) override;

 private:
  void read_keys(pc::Machine& machine, bool wait) override;

  ReadByte read_;
  Write write_;
  bool after_cr_ = false;
};

}  // namespace frontend
