// The varno executable: reads its arguments, opens the front end, runs the
// program on the stand-in PC and ends with the program's status.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "documents/contents.h"
#include "frontend/open_front_end.h"
#include "frontend/signals.h"
#include "main/varno.h"
#include "pc/escaped.h"
#include "pc/machine.h"
#include "record/facts.h"
#include "report/files.h"
#include "report/report.h"
#include "solvers/observer.h"
#include "solvers/pace.h"

namespace {

// VARNO_VERSION comes from the build: the project's version in CMakeLists.txt.
constexpr const char* kVersion = "varno " VARNO_VERSION "\n";

// --pace, in thousand floating-point operations a second: 8087 names the
// coprocessor the program was written for, and past the fastest pace one
// core of a machine of today hardly does the solvers' work any faster.
constexpr int kCoprocessorName = 8087, kCoprocessorPace = 50;
constexpr int kFastestPace = 1'000'000;

// `text` in lines of at most 79 characters, broken between words.
std::string wrapped(const std::string& text) {
  constexpr std::size_t kWidth = 79;
  std::istringstream words(text);
  std::string lines, line;
  for (std::string word; words >> word;) {
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return lines + line + "\n";
}

// --help: the paragraph on the report names the files from the report's
// own list of them.
const std::string& usage() {
  static const std::string text =
      "usage: varno [--report DIR] [--pace KFLOPS] | --help | --version\n"
      "\n"
      "VARNO compares three iterative solvers (Gauss-Seidel, SOR and a vectorized\n"
      "Hestenes-Stiefel conjugate gradient) on Laplace's equation over an NX by NY\n"
      "grid. Type the grid size as NX,NY (3 to 80 each); an empty line, or a line\n"
      "that is not a number, quits.\n"
      "\n"
      "When standard input and output are both terminals, varno shows its 80 by 25\n"
      "screen in the terminal. Otherwise it writes a transcript: every input byte is\n"
      "one key (a line end is Enter), and every screen row is written as a line of\n"
      "text once it has scrolled off or the program has ended.\n"
      "\n" +
      wrapped("--report DIR (or --report=DIR) also keeps every grid's runs in DIR, made if "
              "missing: " + documents::files_in_words() + ". A DIR that already holds a report, "
              "or is in use by another session, is refused.") +
      "The session itself is the same.\n"
      "\n" +
      wrapped("--pace KFLOPS (or --pace=KFLOPS) runs the solvers no faster than KFLOPS "
              "thousand floating-point operations a second, a whole number from 1 to " +
              std::to_string(kFastestPace) + "; --pace 8087 is 50, the coprocessor of the "
              "program's day. They compute and show the same; the report lines' seconds are "
              "the paced ones, and in a terminal the progress row is seen to count and a key "
              "breaks a run at its next iteration.") +
      "See varno(1).\n"
      "\n" +
      wrapped("Exit status: 0 when the program stops normally (an empty line, a line that is "
              "not a number, or the end of the input), 1 when its input cannot be read, its "
              "output or a report file cannot be written, the terminal cannot be given its "
              "modes back, or a fault stops it, 2 for a wrong "
              "argument or a report directory refused, 128 + the signal's number when a "
              "signal ends it (129 on SIGHUP, 130 on Ctrl-C, 143 on SIGTERM).");
  return text;
}

// Writes the text of --help or --version; 1 with the reason when it cannot.
int print(const char* text) {
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "varno: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

// What the arguments ask for: --help, --version, or a session with an
// optional report directory and pace. An error names the argument it is
// about.
struct Arguments {
  const char* text = nullptr;  // --help or --version: the text to print
  std::optional<std::string> report;
  std::optional<int> pace;  // thousand operations a second
  std::string error;
};

// The pace that `value` names, or nothing when it names none: a whole
// number alone, from 1 to kFastestPace, 8087 the coprocessor's.
std::optional<int> pace_named(std::string_view value) {
  int kflops = 0;
  const char* const end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, kflops);
  if (error != std::errc() || stop != end) return std::nullopt;
  if (kflops == kCoprocessorName) return kCoprocessorPace;
  if (kflops < 1 || kflops > kFastestPace) return std::nullopt;
  return kflops;
}

Arguments refused(std::string error) {
  Arguments arguments;
  arguments.error = std::move(error);
  return arguments;
}

Arguments parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--help" || argument == "--version") && argc == 2) {
      arguments.text = argument == "--help" ? usage().c_str() : kVersion;
    } else if (argument == "--report" || argument.starts_with("--report=")) {
      const bool joined = argument != "--report";
      if (arguments.report) return refused("--report is given twice");
      if (!joined && i + 1 == argc) return refused("--report needs a directory");
      // An option where the directory should be is taken for the mistake it
      // most likely is; ./-x names a directory of that name.
      if (!joined && argv[i + 1][0] == '-') {
        const std::string option = pc::escaped(argv[i + 1]);
        return refused("--report needs a directory, not '" + option + "' (write ./" + option +
                       " for a directory of that name)");
      }
      arguments.report = joined ? std::string(argument.substr(9)) : std::string(argv[++i]);
      if (arguments.report->empty()) return refused("--report needs a directory");
    } else if (argument == "--pace" || argument.starts_with("--pace=")) {
      const bool joined = argument != "--pace";
      if (arguments.pace) return refused("--pace is given twice");
      const std::string needs = "--pace needs a whole number from 1 to " +
                                std::to_string(kFastestPace) +
                                " (thousand operations a second) or 8087";
      if (!joined && i + 1 == argc) return refused(needs);
      const std::string_view value = joined ? argument.substr(7) : std::string_view(argv[++i]);
      arguments.pace = pace_named(value);
      if (!arguments.pace) return refused(needs + ", not '" + pc::escaped(value) + "'");
    } else {
      // --help and --version stand alone: what follows them is the mistake.
      const bool alone = argument == "--help" || argument == "--version";
      const char* unexpected = alone && i == 1 ? argv[2] : argv[i];
      return refused("unexpected argument '" + pc::escaped(unexpected) + "'");
    }
  }
  return arguments;
}

// A standard stream closed at start (`2>&-`, say) would give its number to
// the next file opened, the report's directory or one of its files, which
// would then be read as the input, written as the screen or handed to the
// drawing processes as what they must not touch. /dev/null takes the number
// instead, opened the other way round, so that the stream still fails as a
// closed one: the input cannot be read, the output cannot be written.
void hold_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number, those below it being open by now. Without
    // /dev/null the program goes on as it would have.
    ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
}

}  // namespace

int main(int argc, char** argv) {
  hold_closed_standard_streams();  // before anything opens a file
  // One heap for every thread: each of the analysis's threads would
  // otherwise reserve a heap of its own, 64 MB of address space, so that
  // the memory the session takes, and whether a limit of it (ulimit -v) is
  // met, would depend on the number of processors.
  mallopt(M_ARENA_MAX, 1);
  // The heap's free top kept, not given back to the system after each
  // grid's analysis and taken again, page by page, for the next (a third
  // of a report's system time); blocks up to the most that glibc would
  // come to take from the heap on its own, as it does once such a block is
  // freed, are taken from it from the start.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  const Arguments arguments = parse(argc, argv);
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "varno: %s\n%s", arguments.error.c_str(), usage().c_str());
    return 2;
  }
  if (arguments.text != nullptr) return print(arguments.text);
  // Before the report, so that its drawing processes ignore them too: a
  // closed output is reported, not fatal, and so is a file grown to the
  // size limit.
  if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
    std::fprintf(stderr, "varno: cannot ignore SIGPIPE and SIGXFSZ: %s\n", std::strerror(errno));
    return 1;
  }
  std::optional<report::Report> session_report;
  if (arguments.report) {
    report::Claimed claimed = report::Directory::claim(*arguments.report);
    if (!claimed.directory) {
      std::fprintf(stderr, "varno: --report: %s\n", claimed.refusal.c_str());
      return 2;
    }
    // Before the session's first thread, and before its signal handlers.
    session_report.emplace(std::move(*claimed.directory),
                           record::session_facts(VARNO_VERSION, arguments.pace),
                           frontend::ending_signal_noted);
  }
  // The pacer tells the machine the work of the runs the report observes.
  solvers::Observer* observer = session_report ? &session_report->observer() : nullptr;
  std::optional<solvers::Pacer> pacer;
  if (arguments.pace) observer = &pacer.emplace(observer);
  const solvers::Observing observing(observer);
  // After the report's drawing processes have started, which keep the
  // default actions.
  std::optional<frontend::EndingSignals> ending_signals;
  try {
    ending_signals.emplace();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "varno: %s\n", error.what());
    return 1;
  }
  pc::Stopped end;
  {
    const std::unique_ptr<pc::Host> host = frontend::open_front_end();
    pc::Machine machine(*host);
    if (arguments.pace) machine.set_pace(*arguments.pace * 1000.0);
    end = varno::run_program(machine);
  }  // the terminal is given back before anything more is said
  if (!end.reason.empty()) std::fprintf(stderr, "%s\n", end.reason.c_str());
  if (session_report) {
    session_report->finish();
    const std::vector<std::string> failures = session_report->failures();
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    if (!failures.empty() && end.status == 0) end.status = 1;
  }
  return end.status;
}
