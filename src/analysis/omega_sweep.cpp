// The runs of the SOR factor sweep.
#include "analysis/omega_sweep.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "solvers/solvers.h"

namespace analysis {
namespace {

// Chooses SOR factors to try, runs them and picks the best. The coarse list comes first, and
// refinements() adds the factors near a given best that the list lacks. run_sweep() fills in one
// entry, whose counts the pickers then compare. Factors are compared as whole hundredths, since a
// float such as 1.05 is not exact.
bool holds(const std::vector<SweepRun>& sweep, int hundredths) {
  return std::ranges::any_of(sweep, [&](const SweepRun& run) {
    return std::lround(run.omega * 100.0) == hundredths;
  });
}

// The runs at the least count of `count`, as a range of factors.
std::optional<OmegaRange> least(const std::vector<SweepRun>& sweep,
                                const std::function<std::optional<int>(const SweepRun&)>& count) {
  std::optional<OmegaRange> range;
  for (const SweepRun& run : sweep) {
    const std::optional<int> n = count(run);
    if (!n) continue;
    // A smaller count starts the range afresh and an equal one widens it. Counts 40, 30, 30, 35 at
    // 1.70, 1.75, 1.80, 1.85 give 1.75 to 1.80 at 30.
    if (!range || *n < range->iterations) {
      range = OmegaRange{run.omega, run.omega, *n};
    } else if (*n == range->iterations) {
      range->omega_low = std::min(range->omega_low, run.omega);
      range->omega_high = std::max(range->omega_high, run.omega);
    }
  }
  return range;
}

}  // namespace

std::optional<OmegaRange> best_by_true_error(const std::vector<SweepRun>& sweep) {
  return least(sweep, [](const SweepRun& run) {
    return run.to_true_reduction ? std::optional(run.to_true_reduction->iterations) : std::nullopt;
  });
}

std::optional<OmegaRange> best_by_stopping_test(const std::vector<SweepRun>& sweep) {
  return least(sweep, [](const SweepRun& run) {
    return run.ifail == 0 ? std::optional(run.iterations) : std::nullopt;
  });
}

std::vector<SweepRun> omega_sweep() {
  std::vector<SweepRun> runs;
  // Counting in integers keeps rounding errors from adding up from factor to factor.
  for (int hundredths = 100; hundredths < 200; hundredths += 5)
    runs.emplace_back().omega = static_cast<float>(hundredths / 100.0);  // 1.5 exactly among them
  return runs;
}

std::vector<SweepRun> refinements(const std::vector<SweepRun>& sweep, float best) {
  std::vector<SweepRun> runs;
  const long centre = std::lround(best * 100.0);
  // A best of 1.95 gives 1.91 to 1.99 without the 1.95 already held; a best of 1.00 gives only
  // 1.01 to 1.04.
  for (long hundredths = std::max(100L, centre - 4); hundredths <= std::min(199L, centre + 4);
       ++hundredths)
    if (!holds(sweep, static_cast<int>(hundredths)))
      runs.emplace_back().omega = static_cast<float>(hundredths / 100.0);
  return runs;
}

// The result points into `sweep`, so it holds only while that vector is neither changed nor
// destroyed.
const SweepRun* best_run(const std::vector<SweepRun>& sweep) {
  const SweepRun* best = nullptr;
  for (const SweepRun& run : sweep)
    if (run.ifail == 0 && (best == nullptr || run.iterations < best->iterations)) best = &run;
  return best;
}

const SweepRun* best_true_run(const std::vector<SweepRun>& sweep) {
  const SweepRun* best = nullptr;
  // ifail is not looked at: a run that failed the stopping test can still win here.
  for (const SweepRun& run : sweep)
    if (run.to_true_reduction &&
        (best == nullptr || run.to_true_reduction->iterations < best->to_true_reduction->iterations))
      best = &run;
  return best;
}

void run_sweep(SweepRun& run, const solvers::BandView& system, const std::vector<double>& exact) {
  std::vector<float> X(static_cast<std::size_t>(system.NXY));
  std::vector<double> errors;
  float ERR0 = 0, ERRN = 0;
  i16 IFAIL = 0;
  Watch watch;
  // The callback reads X while the solver is still working in it, so each entry is the true error
  // at that measure.
  if (!exact.empty())
    watch.measured = [&](float) { errors.push_back(unknowns_max_error(system, X.data(), exact)); };
  const std::size_t measures = run_off_screen(watch, [&](console::Line& LINE) {
    solvers::sor_with_factor(system, run.omega, X.data(), ERR0, ERRN, LINE, IFAIL);
  });
  run.iterations = static_cast<int>(measures);
  run.ifail = IFAIL;
  // Cleared before the early return, so that a run used again keeps no results of its last use.
  run.max_error.reset(), run.observed_factor.reset(), run.to_true_reduction.reset();
  if (exact.empty() || IFAIL == 1) return;  // singular: nothing was swept
  // This and the observed factor must come before continue_sweeps, which is handed X and errors by
  // move.
  run.max_error = distance(exact, X.data(), system.NX, system.NY).max_error;
  run.observed_factor = observed_factor(errors);
  const double start = start_error(system, exact);
  const Continued continued = continue_sweeps(system, solvers::Solver::kSor, run.omega,
                                              std::move(X), std::move(errors), exact,
                                              solvers::kStoppingFactor * start);
  run.to_true_reduction = to_true_reduction(start, continued.true_error, 0, measures);
}

}  // namespace analysis
