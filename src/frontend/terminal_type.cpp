// Which description of the terminal to drive it by.
#include "frontend/terminal.h"  // before term.h, whose capability macros are common words

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace frontend {
namespace {

// Known to every terminfo database: ncurses' own base entries have it.
constexpr const char* kBuiltInTerminal = "ansi";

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
    const std::string why = name == nullptr || *name == '\0'
                                ? std::string("TERM is not set")
                                : "unknown terminal type '" + std::string(name) + "'";
    std::fprintf(stderr, "varno: %s; using the built-in description of an ANSI terminal\n",
                 why.c_str());
    name = kBuiltInTerminal;
    if (setupterm(name, STDOUT_FILENO, &status) != OK) return {nullptr, false};
  }
  const char* move_sequence = tigetstr("cup");
  const bool addressable =
      move_sequence != nullptr && move_sequence != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return {name, addressable};
}

}  // namespace frontend
