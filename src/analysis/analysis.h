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

#include "analysis/continued.h"
#include "analysis/exact.h"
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

// How far a run's answer is from the truth.
struct Accuracy {
  // The largest and the root-mean-square |x - x*| over the unknowns; none
  // when the exact solution is unknown.
  std::optional<double> max_error, rms_error;
  double residual = 0;  // the largest |B - A*x| over the nodes, in double
  bool operator==(const Accuracy&) const = default;
};

// A run's seconds, timed again off the screen while nothing else of the
// session runs (timing.h).
struct Timing {
  double median = 0, min = 0, max = 0;
  int repeats = 0;
  bool operator==(const Timing&) const = default;
};

// What the session's files show of a run's laws (summaries.h).
struct RunLaws {
  // The iterations for max |x - x*| to fall to the stopping factor times
  // its value at the start.
  std::optional<Reach> to_true_reduction;
  // Whether the run is in its asymptotic regime, so that its counts follow
  // the method's law (asymptotic()); none without a replay.
  std::optional<bool> asymptotic;
  std::optional<Timing> timing;
  // Gauss-Seidel's and SOR's: ERRN/(1 - rho), rho the theory's factor: the
  // error that the last change and the rate tell of.
  std::optional<double> estimated_error;
  bool operator==(const RunLaws&) const = default;
};

struct RunAnalysis : Accuracy, RunLaws {
  // Whether the replay ended on the timed run's solution; none when there
  // was no replay (no exact solution). The histories, the observed factor
  // and to_reach are empty unless it did.
  std::optional<bool> replay_matches;
  std::vector<double> true_error_history, energy_error_history, residual_history;
  double predicted_factor = 0;  // rho_gauss_seidel, rho_sor or the conjugate gradient's q
  std::optional<double> observed_factor;
  ToReach to_reach;
  Continued continued;  // no true errors unless the replay matched
  // The conjugate gradient's alone: each step's ALPHA and BETA, the Ritz
  // values after it (all of them, and the extremes), ritz_max/ritz_min at
  // the end, and whether its energy error kept within 2 q^k of its first.
  std::vector<float> alpha, beta;
  std::vector<double> ritz_min, ritz_max;
  std::vector<std::vector<double>> ritz_values;
  std::optional<double> kappa_estimate;
  std::optional<bool> energy_bound_holds;
  // The error in modes at the start, the powers of two and the stop.
  std::vector<Modes> modes;
  // The first iterations whose true error is below the grid's
  // discretisation error, its max and its rms, counted as to_reach counts
  // them in the run continued past its stop; none where none is.
  std::optional<int> below_discretisation_max, below_discretisation_rms;
  bool operator==(const RunAnalysis&) const = default;
};

struct Analysis {
  std::vector<double> exact;  // the direct solution over the nodes; empty when unknown
  double exact_seconds = 0;   // the direct solve's, by the monotonic clock
  std::vector<DirectSolve> direct;  // each direct method's that solved the system
  std::size_t exact_best = 0;       // the one of least residual, whose x is `exact`
  Theory theory{};
  RunAnalysis runs[3];                // in the order of the grid's runs
  std::vector<SweepRun> omega_sweep;  // empty without an exact solution
  // The sweep's best factors, counted by the true error's fall and by the
  // stopping test; and SOR at the theory's optimum, apart from the sweep.
  std::optional<OmegaRange> omega_best_measured, omega_best_stopping_test;
  std::optional<SweepRun> omega_optimal_run;
  // The continuous problem's solution at the nodes and x*'s distance from
  // it; empty and none without an exact solution.
  std::vector<double> continuous;
  std::optional<Discretisation> discretisation;
  bool operator==(const Analysis&) const = default;
};

// A grid's record with its analysis: what the grid's own files are made of.
struct AnalysedGrid {
  record::GridRecord record;
  Analysis analysis;

  bool exact_known() const { return !analysis.exact.empty(); }
  bool operator==(const AnalysedGrid&) const = default;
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

// A Gauss-Seidel or SOR run is asymptotic when its observed factor lies
// within kAsymptoticTolerance of the theory's and it made at least
// kAsymptoticIterations iterations (fewer leave the last quarter over which
// the factor is observed a single iteration). The conjugate gradient's q is
// a bound, not a rate: its runs count as asymptotic on grids of at least
// kAsymptoticUnknowns unknowns.
inline constexpr double kAsymptoticTolerance = 0.05;
inline constexpr std::size_t kAsymptoticIterations = 8;
inline constexpr int kAsymptoticUnknowns = 1000;
bool asymptotic(solvers::Solver solver, const RunAnalysis& run, std::size_t iterations,
                int unknowns);

// Costs every count of the grid's analysis (to_reach, to_true_reduction,
// the sweep's) at each run's time per iteration: its timing's median when
// it was timed alone, else its timed seconds, over its iterations.
void cost_counts(AnalysedGrid& grid);

// A run's seconds for one of its iterations: its timing's median when it
// was timed alone, else its timed seconds, over its iterations.
double per_iteration(const record::RunRecord& run, const RunAnalysis& seen);

// The first iteration whose true error is below `level`; none when none is.
std::optional<int> first_below(std::span<const double> true_error, double level);

// The finest level (an index into kAccuracyLevels) that every converged
// run of the grid reached, at which their costs compare at equal accuracy;
// none when no run converged or they reached no level in common.
std::optional<std::size_t> equal_accuracy_level(const AnalysedGrid& grid);

}  // namespace analysis
