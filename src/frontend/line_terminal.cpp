// The terminal in line mode: rows written as lines, keys read raw.
#include "frontend/line_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "frontend/cp437.h"
#include "pc/runtime.h"

namespace frontend {

using pc::code_of;

// Keys one at a time, not echoed, Ctrl-C and Ctrl-Z read as keys; output
// line ends as the terminal had them.
std::unique_ptr<LineTerminal> LineTerminal::open() {
  std::unique_ptr<LineTerminal> terminal(new LineTerminal());
  if (!terminal->guard_.save()) return nullptr;
  termios modes = terminal->guard_.saved_modes();
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  terminal->guard_.taken(nullptr, "");
  return terminal;
}

void LineTerminal::write(const std::string& text) {
  write_or_end(STDOUT_FILENO, text, kCannotWriteTerminal);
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
  if (!text.empty()) write(text);
}

void LineTerminal::end_line(std::span<const pc::Cell> row) {
  write_up_to(row, std::max(pc::without_trailing_blanks(row).size(), shown_.size()));  // blanks written stay
  write("\n");
  shown_.clear();
}

void LineTerminal::touched(pc::Machine& machine) {
  const int cursor_row = machine.shown_cursor().row;
  if (cursor_row == row_) return;
  if (cursor_row < row_) {  // the screen was cleared: the old row ends as it was
    shown_.clear();
    write("\n");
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
  for (int timeout = wait ? 100 : 0;; timeout = kEscapeDelay) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, timeout);
    if (ready < 0) return;  // a signal: the machine asks again
    if (ready == 0) return take_codes(machine, decoder_.flush());
    unsigned char bytes[64];
    const ssize_t got = ::read(STDIN_FILENO, bytes, wait ? sizeof bytes : 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got < 0) throw pc::Stopped{1, std::string("varno: cannot read the terminal: ") +
                                          std::strerror(errno)};
    if (got == 0) return machine.end_input();
    for (ssize_t i = 0; i < got; ++i) take_codes(machine, decoder_.take(bytes[i]));
    if (!decoder_.pending()) return;
  }
}

void LineTerminal::take_codes(pc::Machine& machine, const KeyDecoder::Keys& codes) {
  for (const std::uint8_t code : codes)
    if (!guard_.control_key(code)) machine.type_key(code);
}

void LineTerminal::finish(const pc::Machine& machine) {
  const auto row = machine.shown_row(machine.shown_cursor().row);
  if (pc::without_trailing_blanks(row).size() > 0 || !shown_.empty()) end_line(row);
  guard_.give_back();
}

}  // namespace frontend
