// The transcript front end, for input or output that is not a terminal.
// Every input byte is one key (LF, CR and CR LF are Enter); at the end of the
// input every read answers Enter. Each row that scrolls off the top, and at
// the end the rows of the final screen, are written as lines of text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "pc/machine.h"

namespace frontend {

// A screen row as text: code page 437 glyphs in UTF-8, trailing blanks cut.
std::string row_as_text(std::span<const pc::Cell> row);

// The rows of a final screen: row 0 up to the cursor's row, and the cursor's
// row too when it is not blank.
std::string final_screen(const pc::Machine& machine);

class Transcript : public pc::Host {
 public:
  using ReadByte = std::function<int()>;  // the next input byte, or -1 at the end
  using Write = std::function<void(std::string_view)>;

  Transcript(ReadByte read, Write write) : read_(std::move(read)), write_(std::move(write)) {}

  void fetch_keys(pc::Machine& machine, bool wait) override;
  void row_leaving(std::span<const pc::Cell> row) override;
  // Writes the final screen.
  void finish(const pc::Machine& machine);

 private:
  ReadByte read_;
  Write write_;
  bool after_cr_ = false;
};

}  // namespace frontend
