// Which description of the terminal to drive it by.
#include "frontend/terminal.h"  // before term.h, whose capability macros are common words

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/escaped.h"

namespace frontend {
namespace {

// Known to every terminfo database: ncurses' own base entries have it.
constexpr const char* kBuiltInTerminal = "ansi";

// What setupterm says of a description that describes a hard-copy terminal.
constexpr int kHardCopy = 1;

void warn(const std::string& what, const char* instead) {
  std::fprintf(stderr, "varno: %s; using %s\n", what.c_str(), instead);
}

}  // namespace

TerminalType terminal_type() {
  // The character set alone comes from the environment: the keys are
  // decoded, and glyphs shown, by it. The rest of the locale stays "C", so
  // that every number the program writes has a decimal point and every
  // message is in the program's own words.
  std::setlocale(LC_CTYPE, "");
  const char* name = std::getenv("TERM");
  int status = 0;
  if (name == nullptr || *name == '\0' || setupterm(name, STDOUT_FILENO, &status) != OK) {
    const std::string quoted = name == nullptr ? "" : pc::escaped(name).insert(0, 1, '\'') + '\'';
    if (status == kHardCopy) {  // it prints on paper, and line mode is what suits it
      warn(quoted + " is a hard-copy terminal", "line mode");
      return {name, false, 0, 0};
    }
    warn(name == nullptr || *name == '\0' ? "TERM is not set" : "unknown terminal type " + quoted,
         "the built-in description of an ANSI terminal");
    name = kBuiltInTerminal;
    if (setupterm(name, STDOUT_FILENO, &status) != OK) return {nullptr, false, 0, 0};
  }
  const char* move_sequence = tigetstr("cup");
  const bool addressable =
      move_sequence != nullptr && move_sequence != reinterpret_cast<char*>(-1);
  const TerminalType type{name, addressable, tigetnum("lines"), tigetnum("cols")};
  del_curterm(cur_term);
  return type;
}

}  // namespace frontend
