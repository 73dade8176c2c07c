// The best SOR factor, measured: SOR with the factors 1.00, 1.05, ..., 1.95,
// then by 0.01 around the best of them, each run off the screen with the
// solvers' stopping rule and limit, and continued past its stop
// (continued.h) until its true error has fallen by the stopping factor.
#pragma once

#include <optional>
#include <vector>

#include "analysis/continued.h"
#include "solvers/band.h"

namespace analysis {

struct SweepRun {
  float omega = 0;
  int iterations = 0;  // error measures, as a timed run counts them
  int ifail = 0;
  std::optional<double> max_error;  // at the stop; none when the exact solution is unknown
  // Its iterations at the timed SOR run's time per iteration (the same
  // sweep, timed alone), set by the analysis.
  double seconds = 0;
  // Over the last quarter of its true errors up to the stop.
  std::optional<double> observed_factor;
  // The true error's fall to the stopping factor of its start (seconds as
  // above); none when the run, continued, never got there.
  std::optional<Reach> to_true_reduction;
  bool operator==(const SweepRun&) const = default;
};

// The factors of the sweep at which a count is least (ties a range).
struct OmegaRange {
  float omega_low, omega_high;
  int iterations;
  bool operator==(const OmegaRange&) const = default;
};
// By the true error's fall to the stopping factor, and by the stopping
// test (its converged runs); none when no run has the count.
std::optional<OmegaRange> best_by_true_error(const std::vector<SweepRun>& sweep);
std::optional<OmegaRange> best_by_stopping_test(const std::vector<SweepRun>& sweep);

// The sweep's twenty factors from 1.00 in steps of 0.05, not yet run.
std::vector<SweepRun> omega_sweep();

// The factors by 0.01 within 0.04 of `best` (at most 1.99) that `sweep`
// does not hold yet, not yet run.
std::vector<SweepRun> refinements(const std::vector<SweepRun>& sweep, float best);

// The converged run of fewest iterations, the first of them; none when no
// run converged.
const SweepRun* best_run(const std::vector<SweepRun>& sweep);
// The run whose true error fell to the stopping factor in fewest
// iterations, the first of them; none when none did.
const SweepRun* best_true_run(const std::vector<SweepRun>& sweep);

// Runs SOR with the run's factor on the system and keeps what it did.
void run_sweep(SweepRun& run, const solvers::BandView& system, const std::vector<double>& exact);

}  // namespace analysis
