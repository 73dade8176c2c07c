// Recording the runs and writing a grid's files.
#include "report/report.h"

#include <ctime>
#include <fstream>

#include "report/exact.h"
#include "report/files.h"
#include "report/page.h"
#include "report/plots.h"

namespace report {

std::optional<std::string> Report::check(const std::string& directory) {
  return prepare_directory(directory);
}

Report::Report(std::string directory, SessionFacts facts)
    : directory_(std::move(directory)), facts_(std::move(facts)) {}

void Report::run_starting(solvers::Solver solver, int NXY) {
  run_ = static_cast<int>(solver);
  RunRecord& run = current_.runs[run_];
  run = RunRecord{};
  run.solver = solver;
  run.history.reserve(static_cast<std::size_t>(NXY) + 1);  // no allocation in the timed run
  started_ = std::chrono::steady_clock::now();
}

void Report::error_measured(float ERRN) { current_.runs[run_].history.push_back(ERRN); }

void Report::run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) {
  const auto ended = std::chrono::steady_clock::now();
  RunRecord& run = current_.runs[run_];
  run.seconds = std::chrono::duration<double>(ended - started_).count();
  run.ifail = IFAIL;
  run.err0 = ERR0, run.errn = ERRN, run.reduction = reduction, run.seconds_shown = seconds;
}

void Report::grid_ended(const solvers::BandView& system, const float* XGS, const float* XSOR,
                        const float* XHSV) {
  GridRecord& grid = current_;
  grid.number = static_cast<int>(grids_.size()) + 1;
  grid.nx = system.NX, grid.ny = system.NY;
  const float* solutions[3] = {XGS, XSOR, XHSV};
  for (int s = 0; s < 3; ++s) grid.solutions[s].assign(solutions[s], solutions[s] + system.NXY);
  const ExactSolution exact = solve_exactly(system);
  grid.exact = exact.x;
  grid.exact_seconds = exact.seconds;
  for (int s = 0; s < 3; ++s) {
    RunRecord& run = grid.runs[s];
    run.residual = residual(system, solutions[s]);
    run.max_error.reset(), run.rms_error.reset();
    if (exact.x.empty()) continue;
    const Distance d = distance(exact.x, solutions[s]);
    run.max_error = d.max_error, run.rms_error = d.rms_error;
  }
  grids_.push_back(grid);

  const std::string stem = grid.stem();
  write(stem + ".json", grid_document(grid).dump(1) + "\n");
  write(stem + "-convergence.svg", convergence_svg(grid));
  write(stem + "-map.svg", map_svg(grid));
  if (!grid.exact.empty()) write(stem + "-error.svg", error_svg(grid));
  write("session.json", session_document(facts_, grids_).dump(1) + "\n");
  if (grids_.size() >= 2) write("scaling.svg", scaling_svg(grids_));
  write("index.html", index_page(grids_));
}

void Report::write(const std::string& name, const std::string& content) {
  const std::string path = directory_ + "/" + name;
  if (const auto failure = write_file(path, content))
    failures_.push_back("varno: cannot write the report file " + path + ": " + *failure);
}

SessionFacts session_facts(const std::string& version) {
  SessionFacts facts;
  facts.version = version;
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
