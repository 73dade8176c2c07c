// The terminal front end: ncurses shows the stand-in's active page and
// reads the keys.
#define NCURSES_WIDECHAR 1
#include "frontend/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "frontend/cp437.h"
#include "frontend/screen_text.h"
#include "frontend/signals.h"
#include "pc/runtime.h"
#include "pc/write_all.h"

namespace frontend {
namespace {

constexpr long kRefreshInterval = 1'000'000'000L / 30;  // nanoseconds

// A cell the terminal does not show yet, so that it is drawn: no cell the
// program writes (all of attribute 07h) has this value.
constexpr pc::Cell kNeverShown = 0xFFFF;

// No real terminal is larger than this either way; the screen library's
// memory grows with the size it is told, and the program shows 80 by 25.
constexpr int kLargestSide = 500;

WINDOW* window(void* w) { return static_cast<WINDOW*>(w); }

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// Whether the terminal has hung up, so that no key can come any more. A
// poll that fails for anything but a signal ends the program: the screen
// library's wait for a key fails as fast, and the machine would ask again
// and again.
bool terminal_gone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = ::poll(&input, 1, 0);
  if (ready < 0 && errno != EINTR)
    throw pc::Stopped{1, std::string("varno: cannot read the terminal: ") + std::strerror(errno)};
  return ready > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The screen library takes the terminal's size from what the terminal
// reports, or from its description where it reports nothing, unless LINES
// or COLUMNS say otherwise. A side larger than any real terminal's (a
// description of 30000 by 30000 on a terminal that reports 0 by 0, say) is
// told the program's own size through them, and no longer follows a
// resize; otherwise the size is the terminal's, followed when it changes.
// A terminal smaller than the screen is said once, on standard error.
void tell_screen_size(const TerminalType& type) {
  winsize reported{};
  ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &reported);
  const int lines = reported.ws_row > 0 ? reported.ws_row : type.lines;
  const int columns = reported.ws_col > 0 ? reported.ws_col : type.columns;
  ::unsetenv("LINES");  // whatever LINES and COLUMNS left over say
  ::unsetenv("COLUMNS");
  if (lines > kLargestSide) ::setenv("LINES", std::to_string(pc::kRows).c_str(), 1);
  if (columns > kLargestSide) ::setenv("COLUMNS", std::to_string(pc::kColumns).c_str(), 1);
  if (lines > 0 && columns > 0 && (lines < pc::kRows || columns < pc::kColumns))
    std::fprintf(stderr,
                 "varno: the terminal is %d by %d, smaller than the program's %d by %d screen: "
                 "it shows as much as fits, the cursor's row in view\n",
                 columns, lines, pc::kColumns, pc::kRows);
}

// A clock cheap enough to read on every console call.
long coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1'000'000'000L + now.tv_nsec;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(const TerminalType& type) {
  std::unique_ptr<Terminal> terminal(new Terminal());
  if (!terminal->guard_.save()) return nullptr;  // before ncurses changes modes and SIGTSTP
  tell_screen_size(type);
  // ncurses writes through a descriptor of its own, which an ending signal
  // silences; the program's own writes go to standard output.
  const int screen_output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  if (screen_output < 0) return nullptr;
  terminal->output_ = ::fdopen(screen_output, "w");
  if (terminal->output_ == nullptr) {
    ::close(screen_output);
    return nullptr;
  }
  SCREEN* screen = newterm(type.name, terminal->output_, stdin);
  if (screen == nullptr) return nullptr;
  silence_screen_on_signal(screen_output);
  terminal->screen_ = screen;
  terminal->alternate_screen_ = capability("smcup") != nullptr;
  raw();
  noecho();
  nonl();
  set_escdelay(kEscapeDelay);
  WINDOW* input = newwin(1, 1, 0, 0);
  keypad(input, TRUE);
  untouchwin(input);
  terminal->input_ = input;
  std::vector<Capability> reset;
  std::string whole_reset;
  for (const char* name : {"rmcup", "cnorm", "sgr0", "rmkx"}) {
    if (const char* sequence = capability(name)) {
      reset.push_back({name, sequence});
      whole_reset += sequence;
    }
  }
  // After an ending signal ncurses is silenced: the reset leaves its screen.
  auto leave = [whole_reset] {
    endwin();
    if (ending_signal_noted()) pc::write_all(STDOUT_FILENO, whole_reset, ending_signal_noted);
  };
  if (!terminal->guard_.take(nullptr, leave, std::move(reset))) return nullptr;
  return terminal;
}

Terminal::~Terminal() {
  guard_.give_back_or_say();  // endwin() before the screen is deleted
  if (screen_ != nullptr) delscreen(static_cast<SCREEN*>(screen_));
  silence_screen_on_signal(-1);  // the descriptor's number may be another file's next
  if (output_ != nullptr) std::fclose(output_);
}

void Terminal::show(const pc::Machine& machine) {
  const auto page = machine.shown_page();
  const pc::Cursor cursor = machine.shown_cursor();
  const int rows = std::min(pc::kRows, LINES), columns = std::min(pc::kColumns, COLS);
  const int from = std::max(0, cursor.row - rows + 1);  // keep the cursor's row in view
  if (from != shown_from_row_ || shown_.empty()) {
    shown_.assign(pc::kRows * pc::kColumns, kNeverShown);
    shown_from_row_ = from;
    erase();
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const pc::Cell cell = page[(from + r) * pc::kColumns + c];
      pc::Cell& shown = shown_[r * pc::kColumns + c];
      if (shown == cell) continue;
      shown = cell;
      const wchar_t text[2] = {static_cast<wchar_t>(cp437_code_point(pc::code_of(cell))), L'\0'};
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
  unshown_ = false;
}

// Soon after a paced wait the screen is not shown: the program is then
// rewriting its progress row, and its next wait shows the row whole.
void Terminal::touched(pc::Machine& machine) {
  if (coarse_now() - std::max(last_refresh_, last_wait_) >= kRefreshInterval) show(machine);
  else unshown_ = true;
}

// A paced run's wait shows the changes left unshown as soon as the refresh
// interval allows, and takes typed keys into the keyboard buffer as a key
// poll would, so that Ctrl-C, Ctrl-Z and a resize are seen at once.
void Terminal::wait_a_while(pc::Machine& machine, pc::Instant until) {
  if (unshown_) {
    const std::chrono::nanoseconds to_refresh(last_refresh_ + kRefreshInterval - coarse_now());
    if (to_refresh.count() <= 0) show(machine);
    else until = std::min(until, std::chrono::steady_clock::now() + to_refresh);
  }
  if (input_by(until)) read_keys(machine, false);
  last_wait_ = coarse_now();
}

// Puts the BIOS codes of what ncurses read into the buffer: a key of the
// terminal's description that it decoded itself, or a byte for the key
// decoder. A resize redraws.
void Terminal::take_key(pc::Machine& machine, int key) {
  if (key == KEY_RESIZE) return redraw(machine);
  if (key <= 0xFF) return take_codes(machine, decoder_.take(static_cast<unsigned char>(key)));
  take_codes(machine, decoder_.flush());  // what was begun before the key
  machine.type_key(key == KEY_BACKSPACE ? 0x08 : key == KEY_ENTER ? 0x0D : kExtendedKey);
}

// The whole screen drawn anew, the input window kept from drawing itself.
void Terminal::redraw(const pc::Machine& machine) {
  untouchwin(window(input_));
  shown_.clear();
  clearok(curscr, TRUE);
  show(machine);
}

// Polling takes every key typed; waiting takes one, and waits a short while
// only, so that the machine asks again after a look at the signals. An
// escape sequence begun is read to its end: ncurses gives the bytes after
// an Esc the escape delay to come.
void Terminal::read_keys(pc::Machine& machine, bool wait) {
  WINDOW* input = window(input_);
  if (wait) show(machine);
  wtimeout(input, wait ? kKeyWait : 0);
  for (int key; (key = wgetch(input)) != ERR;) {
    take_key(machine, key);
    if (wait && !decoder_.pending()) return;
    wtimeout(input, 0);
  }
  take_codes(machine, decoder_.flush());
  if (wait && terminal_gone()) hung_up(machine);
}

// No key can come. Whether the screen is gone too, a write of nothing
// tells: then the program ends as a failed write ends it in line mode.
void Terminal::hung_up(pc::Machine& machine) {
  if (::write(STDOUT_FILENO, "", 0) < 0) end_for_failed_write(errno, kCannotWriteTerminal);
  machine.end_input();
}

void Terminal::finish(const pc::Machine& machine) {
  if (!alternate_screen_) {  // the final screen is on view: leave the cursor below it
    show(machine);
    const int row = machine.shown_cursor().row - shown_from_row_;
    const bool blank = machine.row_text(machine.shown_cursor().row).empty();
    move(std::min(row + (blank ? 0 : 1), LINES - 1), 0);
    refresh();
  }
  const std::string failure = guard_.give_back();
  if (alternate_screen_) write_or_end(STDOUT_FILENO, final_screen(machine), kCannotWriteTerminal);
  if (!failure.empty()) throw pc::Stopped{1, failure};
}

}  // namespace frontend
