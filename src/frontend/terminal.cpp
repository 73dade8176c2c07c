// The terminal front end: ncurses shows the stand-in's active page and
// reads the keys.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "frontend/cp437.h"
#include "frontend/screen_text.h"
#include "pc/runtime.h"

namespace frontend {
namespace {

constexpr long kRefreshInterval = 1'000'000'000L / 30;  // nanoseconds
constexpr std::uint8_t kCtrlC = 0x03;

WINDOW* window(void* w) { return static_cast<WINDOW*>(w); }

// Whether the terminal has hung up, so that no key can come any more.
bool terminal_gone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A clock cheap enough to read on every console call.
long coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1'000'000'000L + now.tv_nsec;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) return nullptr;
  std::unique_ptr<Terminal> terminal(new Terminal());
  terminal->screen_ = screen;
  terminal->active_ = true;
  raw();
  noecho();
  nonl();
  set_escdelay(25);
  WINDOW* input = newwin(1, 1, 0, 0);
  keypad(input, TRUE);
  untouchwin(input);
  terminal->input_ = input;
  return terminal;
}

Terminal::~Terminal() {
  if (active_) endwin();
  if (screen_ != nullptr) delscreen(static_cast<SCREEN*>(screen_));
}

void Terminal::show(const pc::Machine& machine) {
  const auto page = machine.shown_page();
  const pc::Cursor cursor = machine.shown_cursor();
  const int rows = std::min(pc::kRows, LINES), columns = std::min(pc::kColumns, COLS);
  const int from = std::max(0, cursor.row - rows + 1);  // keep the cursor's row in view
  if (from != shown_from_row_ || shown_.empty()) {
    shown_.assign(pc::kRows * pc::kColumns, 0xFFFF);
    shown_from_row_ = from;
    erase();
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const pc::Cell cell = page[(from + r) * pc::kColumns + c];
      pc::Cell& shown = shown_[r * pc::kColumns + c];
      if (shown == cell) continue;
      shown = cell;
      const wchar_t text[2] = {static_cast<wchar_t>(cp437_code_point(cell & 0xFF)), L'\0'};
      cchar_t character;
      setcchar(&character, text, A_NORMAL, 0, nullptr);
      mvadd_wch(r, c, &character);
    }
  }
  move(cursor.row - from, std::min<int>(cursor.column, columns - 1));
  wnoutrefresh(stdscr);
  doupdate();
  ++refreshes_;
  last_refresh_ = coarse_now();
}

void Terminal::touched(pc::Machine& machine) {
  if (coarse_now() - last_refresh_ >= kRefreshInterval) show(machine);
}

// Puts the BIOS code of one key into the buffer; a resize redraws instead.
void Terminal::take_key(pc::Machine& machine, int status, wint_t key) {
  std::uint8_t code = 0;
  if (status == KEY_CODE_YES) {
    if (key == KEY_RESIZE) {
      shown_.clear();
      clearok(curscr, TRUE);
      return show(machine);
    }
    if (key == KEY_BACKSPACE) code = 0x08;
    if (key == KEY_ENTER) code = 0x0D;
  } else if (key == kCtrlC) {
    throw pc::Stopped{130, {}};
  } else if (key == L'\n' || key == L'\r') {
    code = 0x0D;
  } else if (key == 0x7F) {
    code = 0x08;
  } else if (key < 0x80) {
    code = static_cast<std::uint8_t>(key);
  } else {
    code = cp437_code(static_cast<char32_t>(key));
  }
  machine.type_key(code);
}

void Terminal::read_keys(pc::Machine& machine, bool wait) {
  WINDOW* input = window(input_);
  wint_t key = 0;
  if (!wait) {
    wtimeout(input, 0);
    for (int status; (status = wget_wch(input, &key)) != ERR;) take_key(machine, status, key);
    return;
  }
  show(machine);
  wtimeout(input, 100);  // the machine asks again, after a look at the signals
  const int status = wget_wch(input, &key);
  if (status != ERR) {
    take_key(machine, status, key);
  } else if (terminal_gone()) {
    machine.end_input();
  }
}

void Terminal::finish(const pc::Machine& machine) {
  if (!active_) return;
  endwin();
  active_ = false;
  const std::string rows = final_screen(machine);
  std::fwrite(rows.data(), 1, rows.size(), stdout);
  std::fflush(stdout);
}

}  // namespace frontend
