// The session's report: its recorder and its publisher joined.
#include "report/report.h"

#include "analysis/analysis.h"
#include "analysis/timing.h"
#include "documents/contents.h"

namespace report {

Report::Report(Directory directory, record::SessionFacts facts, std::function<bool()> ending)
    : publisher_(
          std::move(directory), std::move(facts), [] { return std::chrono::steady_clock::now(); },
          std::move(ending)),
      recorder_(
          [this](const solvers::BandView& system, record::GridRecord record) {
            const std::string stem = documents::stem(record);
            analysis::AnalysedGrid grid{std::move(record), {}};
            attempt("the exact solution of " + stem, [&] { analysis::assess(grid, system); });
            attempt("the analysis of " + stem, [&] { analysis::analyse(grid, system); });
            // Timed alone: the last drawings ended and the analysis's threads too.
            attempt("the timings of " + stem, [&] {
              publisher_.settle();
              analysis::time_alone(grid, system);
            });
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

}  // namespace report
