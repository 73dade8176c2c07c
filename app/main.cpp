// The varno executable: reads its arguments, opens the front end, runs the
// program on the stand-in PC and ends with the program's status.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "frontend/front_end.h"
#include "frontend/signals.h"
#include "main/varno.h"
#include "pc/machine.h"

namespace {

constexpr const char* kVersion = "varno 1.2.0\n";

constexpr const char* kUsage =
    "usage: varno [--help | --version]\n"
    "\n"
    "VARNO compares three iterative solvers (Gauss-Seidel, SOR and a vectorized\n"
    "Hestenes-Stiefel conjugate gradient) on Laplace's equation over an NX by NY\n"
    "grid. Type the grid size as NX,NY (3 to 80 each); an empty line quits.\n"
    "\n"
    "When standard input and output are both terminals, varno shows its 80 by 25\n"
    "screen in the terminal. Otherwise it writes a transcript: every input byte is\n"
    "one key (a line end is Enter), and every screen row is written as a line of\n"
    "text once it has scrolled off or the program has ended.\n"
    "\n"
    "Exit status: 0 when the program stops normally, 1 when its input cannot be\n"
    "read or its output written, 2 for a wrong argument, 128 + the signal's number\n"
    "when a signal ends it (129 on SIGHUP, 130 on Ctrl-C, 143 on SIGTERM).\n";

// Writes the text of --help or --version; 1 with the reason when it cannot.
int print(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "varno: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    const bool known = argument == "--help" || argument == "--version";
    if (known && argc == 2) return print(argument == "--help" ? kUsage : kVersion);
    std::fprintf(stderr, "varno: unexpected argument '%s'\n%s", argv[known ? 2 : 1], kUsage);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a closed output is reported, not fatal
  frontend::catch_ending_signals();
  const std::unique_ptr<pc::Host> host = frontend::open_front_end();
  pc::Machine machine(*host);
  const pc::Stopped end = varno::run_program(machine);
  if (!end.reason.empty()) std::fprintf(stderr, "%s\n", end.reason.c_str());
  return end.status;
}
