// The report's second layer: what follows from a grid's record and the
// model problem alone, made after its timed runs and never beside one. The
// grid's system solved directly and each run's distance from that exact
// solution (exact.h), what the model problem's theory predicts, each run
// replayed off the screen with its true error at every iteration, the
// rates and the costs at equal accuracy that follow, the conjugate
// gradient's Ritz values, and the SOR factor sweep. It uses the record, the
// solvers and an off-screen stand-in PC; it writes nothing.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "analysis/discretisation.h"
#include "analysis/modes.h"
#include "analysis/omega_sweep.h"
#include "analysis/theory.h"
#include "record/record.h"
#include "solvers/band.h"

namespace analysis {

// The value when it is finite; none for an infinity or a NaN.
inline std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The true errors at which each run's cost is told.
inline constexpr double kAccuracyLevels[] = {1e-1, 1e-2, 1e-3, 1e-4};
inline constexpr const char* kAccuracyNames[] = {"1e-1", "1e-2", "1e-3", "1e-4"};

// The first iteration whose true error is at or below a level, and the
// run's seconds up to it (its seconds times k/n).
struct Reach {
  int iterations = 0;
  double seconds = 0;
};
using ToReach = std::array<std::optional<Reach>, std::size(kAccuracyLevels)>;

// How far a run's answer is from the truth.
struct Accuracy {
  // The largest and the root-mean-square |x - x*| over the unknowns; none
  // when the exact solution is unknown.
  std::optional<double> max_error, rms_error;
  double residual = 0;  // the largest |B - A*x| over the nodes, in double
};

struct RunAnalysis : Accuracy {
  // Whether the replay ended on the timed run's solution; none when there
  // was no replay (no exact solution). The histories, the observed factor
  // and to_reach are empty unless it did.
  std::optional<bool> replay_matches;
  std::vector<double> true_error_history, energy_error_history, residual_history;
  double predicted_factor = 0;  // rho_gauss_seidel, rho_sor or the conjugate gradient's q
  std::optional<double> observed_factor;
  ToReach to_reach;
  // The conjugate gradient's alone: each step's ALPHA and BETA, the Ritz
  // values after it, and ritz_max/ritz_min at the end.
  std::vector<float> alpha, beta;
  std::vector<double> ritz_min, ritz_max;
  std::optional<double> kappa_estimate;
  // The error in modes at the start, the powers of two and the stop.
  std::vector<Modes> modes;
  // The first iterations whose true error is below the grid's
  // discretisation error, its max and its rms; none where none is.
  std::optional<int> below_discretisation_max, below_discretisation_rms;
};

struct Analysis {
  std::vector<double> exact;  // the direct solution over the nodes; empty when unknown
  double exact_seconds = 0;   // the direct solve's, by the monotonic clock
  Theory theory{};
  RunAnalysis runs[3];                // in the order of the grid's runs
  std::vector<SweepRun> omega_sweep;  // empty without an exact solution
  // The continuous problem's solution at the nodes and x*'s distance from
  // it; empty and none without an exact solution.
  std::vector<double> continuous;
  std::optional<Discretisation> discretisation;
};

// A grid's record with its analysis: what the grid's own files are made of.
struct AnalysedGrid {
  record::GridRecord record;
  Analysis analysis;

  bool exact_known() const { return !analysis.exact.empty(); }
};

// Keeps each run's residual in the grid's analysis, then solves the grid's
// system directly (exact.h) and keeps the exact solution, each run's
// distances and the exact solution's from the continuous problem's
// (discretisation.h) when it is known. When the direct solve throws
// (std::bad_alloc), the residuals are kept and the grid has no exact
// solution. `system` is the one the runs solved.
void assess(AnalysedGrid& grid, const solvers::BandView& system);

// Analyses a grid whose runs are recorded and assessed.
void analyse(AnalysedGrid& grid, const solvers::BandView& system);

// (e_n/e_(n-m))^(1/m) over the true errors e_1..e_n with m = max(1,
// floor(n/4)); none when n < 2 or e_(n-m) = 0.
std::optional<double> observed_factor(std::span<const double> true_error);

// For each level, the first iteration at or below it, costing `seconds`
// times its share of the iterations.
ToReach to_reach(std::span<const double> true_error, double seconds);

// The first iteration whose true error is below `level`; none when none is.
std::optional<int> first_below(std::span<const double> true_error, double level);

// The finest level (an index into kAccuracyLevels) that every converged
// run of the grid reached, at which their costs compare at equal accuracy;
// none when no run converged or they reached no level in common.
std::optional<std::size_t> equal_accuracy_level(const AnalysedGrid& grid);

}  // namespace analysis
