// The varno executable: picks a front end, runs the program on the stand-in
// PC and ends with the program's status.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "frontend/signals.h"
#include "frontend/terminal.h"
#include "frontend/transcript.h"
#include "main/varno.h"
#include "pc/machine.h"
#include "pc/runtime.h"

namespace {

constexpr const char* kVersion = "varno 1.2.0";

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
    "Exit status: 0 when the program stops normally, 1 when its output cannot be\n"
    "written, 2 for a wrong argument, 129 on SIGHUP, 130 on Ctrl-C, 143 on SIGTERM.\n";

// Standard input, read in blocks and handed out a byte at a time.
int read_input_byte() {
  static unsigned char buffer[4096];
  static ssize_t filled = 0, next = 0;
  if (next == filled) {
    while ((filled = ::read(STDIN_FILENO, buffer, sizeof buffer)) < 0 && errno == EINTR)
      frontend::end_on_signal();
    next = 0;
    if (filled <= 0) {
      filled = 0;
      return -1;
    }
  }
  return buffer[next++];
}

bool output_lost = false;

void write_output(std::string_view text) {
  if (output_lost) return;
  while (!text.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      output_lost = true;
      throw pc::Stopped{1, std::string("varno: cannot write the transcript: ") +
                               std::strerror(errno)};
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Runs the program on a machine joined to `host`, then lets the front end
// finish its part, which may find the output lost.
template <typename Host>
int run_on(Host& host) {
  pc::Machine machine(host);
  pc::Machine::Use use(machine);
  pc::Stopped end;
  try {
    end = varno::run_program();
  } catch (const std::exception& fault) {
    end = {1, std::string("varno: ") + fault.what()};
  }
  try {
    host.finish(machine);
  } catch (const pc::Stopped& lost) {
    end = lost;
  }
  if (!end.reason.empty()) std::fprintf(stderr, "%s\n", end.reason.c_str());
  return end.status;
}

int run() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    if (auto terminal = frontend::Terminal::open()) return run_on(*terminal);
  }
  frontend::Transcript transcript(read_input_byte, write_output);
  return run_on(transcript);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") return std::fputs(kUsage, stdout), 0;
    if (argc == 2 && argument == "--version") return std::puts(kVersion), 0;
    std::fprintf(stderr, "varno: unknown argument '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a closed output is reported, not fatal
  frontend::catch_ending_signals();
  return run();
}
