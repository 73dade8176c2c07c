// The session's report: its recorder and its publisher joined, and the
// facts of the session.
#include "report/report.h"

#include <ctime>
#include <fstream>

#include "report/exact.h"

namespace report {

Report::Report(Directory directory, SessionFacts facts)
    : publisher_(std::move(directory), std::move(facts)),
      recorder_([this](const solvers::BandView& system, GridRecord grid) {
        const std::string stem = grid.stem();
        attempt("the exact solution of " + stem, [&] { assess(grid, system); });
        attempt("the analysis of " + stem, [&] { analyse(grid, system); });
        attempt("the report of " + stem, [&] { publisher_.publish(std::move(grid)); });
      },
      // A timed run has the machine to itself: the last grid's pictures are
      // drawn by then.
      [this] { publisher_.settle(); }) {}

void Report::finish() {
  attempt("the report's last files", [&] { publisher_.finish(); });
}

void Report::attempt(const std::string& part, const std::function<void()>& make) {
  try {
    make();
  } catch (const std::exception& fault) {
    publisher_.add_failure("varno: cannot make " + part + ": " + fault.what());
  }
}

SessionFacts session_facts(const std::string& version) {
  SessionFacts facts;
  facts.version = version;
  // VARNO_COMPILER, VARNO_BUILD_TYPE and VARNO_FLAGS come from the build.
  facts.compiler = VARNO_COMPILER;
  facts.build_type = VARNO_BUILD_TYPE;
  facts.flags = VARNO_FLAGS;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
  facts.started = stamp;
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) != 0) continue;
    const auto colon = line.find(':');
    const auto name = line.find_first_not_of(" \t", colon + 1);
    if (colon != std::string::npos && name != std::string::npos) facts.processor = line.substr(name);
    break;
  }
  if (facts.processor.empty()) facts.processor = "unknown";
  return facts;
}

}  // namespace report
