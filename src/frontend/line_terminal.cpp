// The terminal in line mode: rows written as lines, keys read raw.
#include "frontend/line_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "frontend/cp437.h"
#include "pc/runtime.h"

namespace frontend {
namespace {

using pc::code_of;

[[noreturn]] void cannot_read() {
  throw pc::Stopped{1, std::string("varno: cannot read the terminal: ") + std::strerror(errno)};
}

// A poll that fails for anything but a signal ends the program, as a read
// that fails does: asked again, it would fail again at once.
long read_terminal(std::span<unsigned char> into, int timeout) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&input, 1, timeout);
  if (ready < 0 && errno != EINTR) cannot_read();
  if (ready <= 0) return 0;  // nothing in time, or a signal for the key poll to look at
  const ssize_t got = ::read(STDIN_FILENO, into.data(), into.size());
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
  if (got < 0) cannot_read();
  return got == 0 ? LineTerminal::kEndOfInput : got;
}

void write_terminal(std::string_view text) { write_or_end(STDOUT_FILENO, text, kCannotWriteTerminal); }

}  // namespace

// Output line ends as the terminal had them.
std::unique_ptr<LineTerminal> LineTerminal::open() {
  auto terminal = std::make_unique<LineTerminal>(read_terminal, write_terminal);
  if (!terminal->guard_.save()) return nullptr;
  const termios modes = raw_modes(terminal->guard_.saved_modes());
  if (!terminal->guard_.take(&modes, nullptr, {})) return nullptr;
  return terminal;
}

void LineTerminal::write_up_to(std::span<const pc::Cell> row, std::size_t length) {
  std::string text;
  const auto compared = shown_.begin() + static_cast<std::ptrdiff_t>(std::min(shown_.size(), length));
  const bool same_start = std::equal(shown_.begin(), compared, row.begin(),
                                     [](std::uint8_t code, pc::Cell cell) {
                                       return code == code_of(cell);
                                     });
  if (!same_start) {  // written over in place: write the line again from its start
    text += '\r';
    for (std::size_t c = 0; c < shown_.size(); ++c) text += ' ';
    text += '\r';
    shown_.clear();
  }
  if (length < shown_.size()) {  // taken back, as by Backspace
    const std::size_t back = shown_.size() - length;
    text += std::string(back, '\b') + std::string(back, ' ') + std::string(back, '\b');
    shown_.resize(length);
  }
  for (std::size_t c = shown_.size(); c < length; ++c) {
    shown_.push_back(code_of(row[c]));
    text += cp437_glyph(code_of(row[c]));
  }
  if (!text.empty()) write_(text);
}

void LineTerminal::end_line(std::span<const pc::Cell> row) {
  write_up_to(row, std::max(pc::without_trailing_blanks(row).size(), shown_.size()));  // blanks written stay
  write_("\n");
  shown_.clear();
}

void LineTerminal::touched(pc::Machine& machine) {
  const int cursor_row = machine.shown_cursor().row;
  if (cursor_row == row_) return;
  if (cursor_row < row_) {  // the screen was cleared: the old row ends as it was
    shown_.clear();
    write_("\n");
  } else {
    for (; row_ < cursor_row; ++row_) end_line(machine.shown_row(row_));
  }
  row_ = cursor_row;
}

void LineTerminal::row_leaving(std::span<const pc::Cell> row) {
  if (row_ > 0) {
    --row_;  // the rows below move up with the scroll
  } else {
    end_line(row);
  }
}

// A wait is short, so that the machine asks again after a look at the
// signals; a poll reads one byte. An escape sequence begun is given the
// escape delay for the rest to come.
void LineTerminal::read_keys(pc::Machine& machine, bool wait) {
  touched(machine);
  if (wait) write_up_to(machine.shown_row(row_), machine.shown_cursor().column);
  unsigned char bytes[64];
  for (int timeout = wait ? kKeyWait : 0;; timeout = kEscapeDelay) {
    const long got = read_(std::span(bytes, wait ? sizeof bytes : 1), timeout);
    if (got == kEndOfInput) return machine.end_input();
    if (got == 0) return take_codes(machine, decoder_.flush());
    for (long i = 0; i < got; ++i) take_codes(machine, decoder_.take(bytes[i]));
    if (!decoder_.pending()) return;
  }
}

// A paced run's wait takes typed keys as a key poll would, so that Ctrl-C
// and Ctrl-Z are seen at once.
void LineTerminal::wait_a_while(pc::Machine& machine, pc::Instant until) {
  if (input_by(until)) read_keys(machine, false);
}

void LineTerminal::resumed(pc::Machine& machine) {
  shown_.clear();
  write_up_to(machine.shown_row(row_), machine.shown_cursor().column);
}

void LineTerminal::finish(const pc::Machine& machine) {
  const auto row = machine.shown_row(machine.shown_cursor().row);
  if (!pc::without_trailing_blanks(row).empty() || !shown_.empty()) end_line(row);
  if (const std::string failure = guard_.give_back(); !failure.empty()) throw pc::Stopped{1, failure};
}

}  // namespace frontend
