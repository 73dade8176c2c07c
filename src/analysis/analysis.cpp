// The analysis of a grid: its replays and its sweep side by side, then what
// follows from them.
#include "analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "analysis/replay.h"
#include "analysis/ritz_values.h"

namespace analysis {

std::optional<double> observed_factor(std::span<const double> e) {
  const std::size_t n = e.size();
  if (n < 2) return std::nullopt;
  const std::size_t m = std::max<std::size_t>(1, n / 4);
  const double from = e[n - m - 1], to = e[n - 1];  // e_(n-m) and e_n, counted from 1
  if (from == 0) return std::nullopt;
  return std::pow(to / from, 1.0 / static_cast<double>(m));
}

ToReach to_reach(std::span<const double> e, double seconds) {
  ToReach reached;
  for (std::size_t level = 0; level < reached.size(); ++level)
    for (std::size_t k = 0; k < e.size(); ++k)
      if (e[k] <= kAccuracyLevels[level]) {
        const double share = static_cast<double>(k + 1) / static_cast<double>(e.size());
        reached[level] = Reach{static_cast<int>(k + 1), seconds * share};
        break;
      }
  return reached;
}

std::optional<int> first_below(std::span<const double> e, double level) {
  const auto below = std::ranges::find_if(e, [&](double error) { return error < level; });
  if (below == e.end()) return std::nullopt;
  return static_cast<int>(below - e.begin()) + 1;
}

std::optional<std::size_t> equal_accuracy_level(const AnalysedGrid& grid) {
  std::optional<std::size_t> finest;
  for (std::size_t level = 0; level < std::size(kAccuracyLevels); ++level) {
    bool converged = false, all_reached = true;
    for (int s = 0; s < 3; ++s) {
      if (!grid.record.runs[s].converged()) continue;
      converged = true;
      all_reached = all_reached && grid.analysis.runs[s].to_reach[level].has_value();
    }
    if (converged && all_reached) finest = level;
  }
  return finest;
}

void assess(AnalysedGrid& grid, const solvers::BandView& system) {
  const record::GridRecord& record = grid.record;
  Analysis& analysis = grid.analysis;
  for (int s = 0; s < 3; ++s) {
    Accuracy& run = analysis.runs[s];
    run.residual = residual(system, record.solutions[s].data());
    run.max_error.reset(), run.rms_error.reset();
  }
  // Last, since it takes memory (the band's LU factors) and may fail for want of it.
  ExactSolution exact = solve_exactly(system);
  analysis.exact = std::move(exact.x);
  analysis.exact_seconds = exact.seconds;
  if (!grid.exact_known()) return;
  for (int s = 0; s < 3; ++s) {
    const Distance d = distance(analysis.exact, record.solutions[s].data(), record.nx, record.ny);
    analysis.runs[s].max_error = d.max_error, analysis.runs[s].rms_error = d.rms_error;
  }
  analysis.continuous = continuous_solution(system);
  analysis.discretisation = discretisation(analysis.exact, analysis.continuous, record.nx, record.ny);
}

void analyse(AnalysedGrid& grid, const solvers::BandView& system) {
  const record::GridRecord& record = grid.record;
  Analysis& analysis = grid.analysis;
  const Theory& theory = analysis.theory = grid_theory(record.nx, record.ny);
  const double predicted[] = {theory.rho_gauss_seidel, theory.rho_sor, theory.cg_factor};
  for (int s = 0; s < 3; ++s)
    analysis.runs[s].predicted_factor = predicted[static_cast<int>(record.runs[s].solver)];
  if (!grid.exact_known()) return;

  // The three replays and the sweep's runs are independent of each other.
  // They start the longest first, by the iterations each takes (the timed
  // run's, or as the theory predicts them at the sweep run's factor), so
  // that no long one is left to start when the others are ending.
  Replay replays[3];
  analysis.omega_sweep = omega_sweep(theory.omega_optimal);
  std::vector<std::pair<std::size_t, std::function<void()>>> work;
  for (int s = 0; s < 3; ++s)
    work.emplace_back(record.runs[s].iterations, [&, s] {
      replays[s] =
          replay(system, record.runs[s], record.histories[s], record.solutions[s], analysis.exact);
    });
  for (SweepRun& run : analysis.omega_sweep)
    work.emplace_back(iterations_at_rate(sor_factor(theory.rho_jacobi, run.omega)),
                      [&] { run_sweep(run, system, analysis.exact); });
  std::ranges::stable_sort(work, std::greater{}, &decltype(work)::value_type::first);
  std::vector<std::function<void()>> tasks;
  for (auto& [iterations, task] : work) tasks.push_back(std::move(task));
  run_side_by_side(tasks);

  for (int s = 0; s < 3; ++s) {
    RunAnalysis& run = analysis.runs[s];
    Replay& seen = replays[s];
    run.replay_matches = seen.matches;
    if (!seen.matches) continue;
    run.observed_factor = observed_factor(seen.true_error);
    run.to_reach = to_reach(seen.true_error, record.runs[s].seconds);
    run.true_error_history = std::move(seen.true_error);
    run.energy_error_history = std::move(seen.energy_error);
    run.residual_history = std::move(seen.residual);
    run.modes = std::move(seen.modes);
    run.below_discretisation_max = first_below(run.true_error_history, analysis.discretisation->max);
    run.below_discretisation_rms = first_below(run.true_error_history, analysis.discretisation->rms);
    if (record.runs[s].solver != solvers::Solver::kHestenesStiefel) continue;
    RitzValues ritz = ritz_values(seen.alpha, seen.beta);
    if (!ritz.min.empty()) run.kappa_estimate = ritz.max.back() / ritz.min.back();
    run.alpha = std::move(seen.alpha), run.beta = std::move(seen.beta);
    run.ritz_min = std::move(ritz.min), run.ritz_max = std::move(ritz.max);
  }
}

}  // namespace analysis
