// The best SOR factor, measured: SOR with the factors 1.00, 1.05, ..., 1.95
// and the optimal one, each run off the screen with the solvers' stopping
// rule and limit.
#pragma once

#include <optional>
#include <vector>

#include "solvers/band.h"

namespace analysis {

struct SweepRun {
  float omega = 0;
  int iterations = 0;  // error measures, as a timed run counts them
  int ifail = 0;
  std::optional<double> max_error;  // from the exact solution; none when it is unknown
  double seconds = 0;               // by the monotonic clock
};

// The sweep's runs, not yet run: the twenty factors from 1.00 in steps of
// 0.05, then `omega_optimal`.
std::vector<SweepRun> omega_sweep(double omega_optimal);

// The converged run of fewest iterations, the first of them; none when no
// run converged.
const SweepRun* best_run(const std::vector<SweepRun>& sweep);

// Runs SOR with the run's factor on the system and keeps what it did.
void run_sweep(SweepRun& run, const solvers::BandView& system, const std::vector<double>& exact);

}  // namespace analysis
