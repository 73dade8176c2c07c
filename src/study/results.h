// What the study measured: for every grid the exact solution's quality,
// and for every run of a method on it the iterations and seconds to each
// of the two targets, the setup, the memory, and how a run cut short by
// the budget would have gone on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "record/facts.h"
#include "solvers/band.h"
#include "study/grid.h"
#include "study/methods.h"
#include "study/options.h"

namespace study {

// The study's two targets: the true max error falling to the stopping
// factor of the program (solvers::kStoppingFactor) times its start, and
// the relative residual |b - A x|_2 / |b|_2 falling to 1e-8.
using solvers::kStoppingFactor;
constexpr double kResidualTarget = 1.0e-8;

// Seconds of repeated timings: the median, the spread, how many.
using analysis::Timing;

// How a run went on to one target.
struct TargetResult {
  // The iterations at which the run reached the target; none for a direct
  // solve, or when the run was cut short first.
  std::optional<std::int64_t> iterations;
  // The solve to the target from the start, run again without the checks;
  // none when not reached.
  std::optional<Timing> seconds;
  // For a run cut short: the iterations that the observed factor
  // extrapolates, and their seconds at the run's time per iteration.
  std::optional<std::int64_t> extrapolated_iterations;
  std::optional<double> extrapolated_seconds;
};

struct RunResult {
  int study = 0;  // the run of the study that made it: its index in StudyRecord::studies
  Family family;
  std::string method, label;  // as methods.h names them on the run's processes
  Grid grid;
  int processes = 1;
  Scaling series = Scaling::sizes;
  Kind kind = Kind::iterative;
  TargetResult true_error, residual;
  Timing setup;
  std::int64_t iterations_made = 0;  // none for a direct solve
  double final_error = 0;            // max |x - x*| when the run ended, over its start
  double final_residual = 0;         // |b - A x|_2 / |b|_2 then
  std::optional<double> observed_factor;  // of the true error, per iteration, over the last quarter
  std::uint64_t memory_bytes = 0;  // the largest peak resident memory of a process
  bool capped = false;             // the budget ended the run before both targets
  std::string failure;             // how the method broke down, if it did
};

struct GridResult {
  Grid grid;
  int processes = 1;
  Scaling series = Scaling::sizes;
  double start_error = 0;     // max |x*|: the true error of the start
  double exact_residual = 0;  // max |b - A x*| / max |b|
  std::vector<RunResult> runs;
};

// One run of the study (of varno-study, that is): the program's facts, the
// processes it ran on, and the machine's load average when it started,
// since the seconds depend on both.
struct StudyFacts {
  record::SessionFacts facts;
  int processes = 1;
  std::string load;  // the 1-, 5- and 15-minute load averages: "0.52 0.71 0.80"
};

// Everything a report holds: the runs of every study merged into it.
struct StudyRecord {
  std::vector<StudyFacts> studies;
  std::vector<GridResult> grids;
};

// The figure a run adds to the study's: the seconds to the true-error
// target, setup and solve, measured; none when the run did not reach it.
std::optional<double> seconds_to_true_error(const RunResult& run);

// Adds the grids of a new study to `record`: a run replaces the one of the
// same method on the same grid, processes and series, and the grids are
// kept in the order of their series, processes and unknowns.
void merge(StudyRecord& record, StudyFacts facts, std::vector<GridResult> grids);

const char* series_name(Scaling series);  // "sizes", "strong", "weak"

// Seconds as the table and the page write them, to three significant
// digits: 0.0123, 1.23e-05, 123.
std::string seconds_text(double seconds);


}  // namespace study
