// Recording the runs of a grid.
#include "record/recorder.h"

namespace record {

// Builds up one grid at a time in current_. Each run must come as run_starting, its error_measured
// calls, then run_ended, all writing to the slot that run_ takes from the solver's enum value.
// After the runs, grid_ended adds the sizes and solutions and passes the record on.
void Recorder::run_starting(solvers::Solver solver, int NXY) {
  if (before_run_) before_run_();
  run_ = static_cast<int>(solver);
  current_.runs[run_] = RunRecord{};
  current_.runs[run_].solver = solver;
  std::vector<float>& history = current_.histories[run_];
  history.clear();
  history.reserve(static_cast<std::size_t>(NXY) + 1);  // no allocation in the timed run
  // Read last, so that the hook, the reset and the reservation stay out of the measured time.
  started_ = std::chrono::steady_clock::now();
}

void Recorder::error_measured(float ERRN) { current_.histories[run_].push_back(ERRN); }

void Recorder::run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) {
  const auto ended = std::chrono::steady_clock::now();
  RunRecord& run = current_.runs[run_];
  run.seconds = std::chrono::duration<double>(ended - started_).count();
  run.ifail = IFAIL;
  run.iterations = current_.histories[run_].size();
  run.err0 = ERR0, run.errn = ERRN, run.reduction = reduction, run.seconds_shown = seconds;
}

void Recorder::grid_ended(const solvers::BandView& system, const float* XGS, const float* XSOR,
                          const float* XHSV) {
  GridRecord grid = std::move(current_);
  // Moving leaves plain numbers behind, so a fresh record is assigned for the next grid.
  current_ = GridRecord{};
  grid.number = ++grids_;
  grid.nx = system.NX, grid.ny = system.NY;
  const float* solutions[3] = {XGS, XSOR, XHSV};
  for (int s = 0; s < 3; ++s) grid.solutions[s].assign(solutions[s], solutions[s] + system.NXY);
  finished_(system, std::move(grid));
}

}  // namespace record
