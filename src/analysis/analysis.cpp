// The analysis of a grid: its replays, continued runs and sweep side by
// side, then what follows from them.
#include "analysis/analysis.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "analysis/processors.h"
#include "analysis/replay.h"
#include "analysis/ritz_values.h"

namespace analysis {
namespace {

using solvers::Solver;

// The continued run of a timed one, from its replay.
Continued continued_run(const solvers::BandView& system, const record::GridRecord& record, int s,
                        const Replay& seen, const std::vector<double>& exact) {
  const record::RunRecord& run = record.runs[s];
  // A replay that did not match gives nothing trustworthy to start from, and a sweep solver whose
  // run ended with IFAIL 1 is not continued either. Both get an empty Continued, whose empty
  // true_error later keeps the reach counts unset. The conjugate gradient is continued whatever
  // its IFAIL.
  if (!seen.matches || (run.solver != Solver::kHestenesStiefel && run.ifail == 1)) return {};
  if (run.solver == Solver::kHestenesStiefel)
    return continue_conjugate_gradient(system, run, record.histories[s], record.solutions[s], exact);
  // The goal follows from the error of the start, not from the error at which the timed run
  // stopped.
  const double goal = continued_goal(start_error(system, exact));
  return continue_sweeps(system, run.solver, solvers::kOmega, record.solutions[s], seen.true_error,
                         exact, goal);
}

// Whether the energy error of every step k kept within 2 q^k of the first.
bool energy_bound_holds(const std::vector<double>& energy, double q) {
  // The negated comparison makes a NaN error fail the bound. With q = 0.5 and a first error of 8,
  // step 2 may be at most 2 * 0.25 * 8 = 4. An empty history counts as holding.
  for (std::size_t k = 0; k < energy.size(); ++k)
    if (!(energy[k] <= 2 * std::pow(q, static_cast<double>(k)) * energy[0])) return false;
  return true;
}

// A range of the Ritz values' steps as the sweeps' iterations that cost as
// much: measured on 80 by 80, bisection over the T_k of steps first..last
// costs about as much as sweeps over 35 k^2 nodes.
std::size_t ritz_work(std::size_t first, std::size_t last, int nodes) {
  // Multiplies in double, so a large step count cannot overflow.
  const auto cubed = [](std::size_t k) { return static_cast<double>(k) * k * k; };
  // Summing 35 k^2 over the range gives about 35 (last^3 - first^3) / 3 node updates, and dividing
  // by the nodes turns that into sweeps. Steps 0 to 30 on 6400 nodes give 315000 / 6400, cut to
  // 49.
  return static_cast<std::size_t>(35 * (cubed(last) - cubed(first)) / 3 / std::max(nodes, 1));
}

void cost(std::optional<Reach>& reach, double each) {
  if (reach) reach->seconds = each * reach->iterations;
}

}  // namespace

// Seconds for one iteration, from the median of the repeated timings where there are some, else
// from the recorded run. A run without iterations costs 0, which avoids the division by zero.
double per_iteration(const record::RunRecord& run, const RunAnalysis& seen) {
  if (run.iterations == 0) return 0;
  const double seconds = seen.timing ? seen.timing->median : run.seconds;
  return seconds / static_cast<double>(run.iterations);
}

// Turns the iteration counts already in the analysis into seconds. Each figure is assigned afresh
// from its count, never added to, so a further call after the timings change replaces the old
// costs.
void cost_counts(AnalysedGrid& grid) {
  Analysis& analysis = grid.analysis;
  for (int s = 0; s < 3; ++s) {
    RunAnalysis& seen = analysis.runs[s];
    const double each = per_iteration(grid.record.runs[s], seen);
    for (std::optional<Reach>& reach : seen.to_reach) cost(reach, each);
    cost(seen.to_true_reduction, each);
    // The sweep's runs over omega are priced at what one iteration of the recorded SOR run cost,
    // so only that run goes on to them.
    if (grid.record.runs[s].solver != solvers::Solver::kSor) continue;
    auto cost_sweep = [&](SweepRun& run) {
      run.seconds = each * run.iterations;
      cost(run.to_true_reduction, each);
    };
    for (SweepRun& run : analysis.omega_sweep) cost_sweep(run);
    if (analysis.omega_optimal_run) cost_sweep(*analysis.omega_optimal_run);
  }
}

// For the conjugate gradient only the size of the problem decides. A sweep solver needs enough
// iterations and an observed factor within a relative tolerance of the predicted one, so both
// factors must be set in `run` before the call.
bool asymptotic(Solver solver, const RunAnalysis& run, std::size_t iterations, int unknowns) {
  if (solver == Solver::kHestenesStiefel) return unknowns >= kAsymptoticUnknowns;
  return run.observed_factor && iterations >= kAsymptoticIterations &&
         std::fabs(*run.observed_factor - run.predicted_factor) <=
             kAsymptoticTolerance * run.predicted_factor;
}

// The first update of x (0 its start) of the run continued past its stop
// whose true error is below `level`; none when it never was.
std::optional<int> first_below(const Continued& run, double level) {
  // Checked before the start error, which means nothing for a run that was not continued.
  if (run.true_error.empty()) return std::nullopt;
  if (run.start_error < level) return 0;
  const auto below =
      std::ranges::find_if(run.true_error, [&](double error) { return error < level; });
  if (below == run.true_error.end()) return std::nullopt;
  // Entry 0 is the error after the first update, hence the 1 added: errors 0.5, 0.2, 0.05 against
  // level 0.1 give index 2, so update 3.
  return static_cast<int>(below - run.true_error.begin()) + 1;
}

// The last level that every converged run reached, or none if no run converged. Runs that did not
// converge are passed over and do not hold the others back. It reads to_reach, so analyse must
// have filled that first.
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
    // Cleared before the exact solve, so that no errors from an earlier call remain if the solve
    // fails or gives no exact solution.
    run.max_error.reset(), run.rms_error.reset();
  }
  // Last, since it takes memory (the band's factors) and may fail for want of it.
  ExactSolution exact = solve_exactly(system);
  analysis.exact = std::move(exact.x);
  analysis.exact_seconds = exact.seconds;
  analysis.direct = std::move(exact.direct);
  analysis.exact_best = exact.best;
  if (!grid.exact_known()) return;
  for (int s = 0; s < 3; ++s) {
    const Distance d = distance(analysis.exact, record.solutions[s].data(), record.nx, record.ny);
    analysis.runs[s].max_error = d.max_error, analysis.runs[s].rms_error = d.rms_error;
  }
  analysis.continuous = continuous_solution(system);
  analysis.discretisation = discretisation(analysis.exact, analysis.continuous, record.nx, record.ny);
}

// Needs assess to have run first, since it reads the exact solution and the discretisation error
// from the analysis. The work goes in two parallel rounds, the second built from the first one's
// results, and the histories are then moved into the analysis.
void analyse(AnalysedGrid& grid, const solvers::BandView& system) {
  const record::GridRecord& record = grid.record;
  Analysis& analysis = grid.analysis;
  const Theory& theory = analysis.theory = grid_theory(record.nx, record.ny);
  // Indexed by the value of Solver, so the order here must stay that of its enumerators.
  const double predicted[] = {theory.rho_gauss_seidel, theory.rho_sor, theory.cg_factor};
  for (int s = 0; s < 3; ++s) {
    RunAnalysis& run = analysis.runs[s];
    run.predicted_factor = predicted[static_cast<int>(record.runs[s].solver)];
    run.estimated_error.reset();
    if (record.runs[s].solver != Solver::kHestenesStiefel && record.runs[s].iterations > 0)
      run.estimated_error = finite(record.runs[s].errn / (1 - run.predicted_factor));
  }
  if (!grid.exact_known()) return;
  const std::vector<double>& exact = analysis.exact;

  // The three replays, each with its continued run, the sweep's runs and
  // SOR at the optimal factor are independent of each other; the sweep's
  // refinements follow the best of its first runs, and beside them the
  // Ritz values of the conjugate gradient's replay, a range of its steps
  // to each task, so that no one task holds up the rest.
  Replay replays[3];
  // Filled by the conjugate gradient's task alone and read only after the first round has ended.
  // It stays empty if that replay did not match.
  std::optional<RitzSteps> ritz_steps;
  analysis.omega_sweep = omega_sweep();
  analysis.omega_optimal_run = SweepRun{};
  analysis.omega_optimal_run->omega = static_cast<float>(theory.omega_optimal);
  std::vector<std::pair<std::size_t, std::function<void()>>> work;
  for (int s = 0; s < 3; ++s)
    work.emplace_back(4 * record.runs[s].iterations, [&, s] {
      replays[s] =
          replay(system, record.runs[s], record.histories[s], record.solutions[s], exact);
      // In the same task as the replay, because it starts from the replay's result.
      analysis.runs[s].continued = continued_run(system, record, s, replays[s], exact);
      if (record.runs[s].solver == Solver::kHestenesStiefel && replays[s].matches)
        ritz_steps.emplace(replays[s].alpha, replays[s].beta);
    });
  // The tasks hold references to the vector's elements, so the vector must not grow or be
  // reordered until the round has run.
  auto sweep_work = [&](std::vector<SweepRun>& runs) {
    for (SweepRun& run : runs)
      work.emplace_back(iterations_at_rate(sor_factor(theory.rho_jacobi, run.omega)),
                        [&] { run_sweep(run, system, exact); });
  };
  sweep_work(analysis.omega_sweep);
  work.emplace_back(iterations_at_rate(theory.rho_sor_optimal),
                    [&] { run_sweep(*analysis.omega_optimal_run, system, exact); });
  run_longest_first(std::move(work));
  // The two best runs may be the same or have neighbouring factors, so an omega already listed is
  // not added again. Refinements gather in a vector of their own, which keeps the `best` pointers
  // into the first sweep valid.
  std::vector<SweepRun> finer;
  for (const SweepRun* best : {best_true_run(analysis.omega_sweep), best_run(analysis.omega_sweep)})
    if (best)
      for (SweepRun& run : refinements(analysis.omega_sweep, best->omega))
        if (!std::ranges::any_of(finer, [&](const SweepRun& f) { return f.omega == run.omega; }))
          finer.push_back(run);
  // The vector was moved from, and clearing it gives it a known state again.
  work.clear();
  sweep_work(finer);
  if (ritz_steps) {
    // Neighbouring cuts bound one range each, so n cuts make n - 1 tasks. The bounds are captured
    // by value, as the tasks run after the loop has ended.
    const std::vector<std::size_t> cuts = ritz_ranges(ritz_steps->steps(), usable_processors());
    for (std::size_t part = 0; part + 1 < cuts.size(); ++part)
      work.emplace_back(ritz_work(cuts[part], cuts[part + 1], record.nodes()),
                        [&, first = cuts[part], last = cuts[part + 1]] {
                          ritz_steps->find(first, last);
                        });
  }
  run_longest_first(std::move(work));
  RitzValues ritz = ritz_steps ? ritz_steps->take() : RitzValues{};
  analysis.omega_sweep.insert(analysis.omega_sweep.end(), finer.begin(), finer.end());
  std::ranges::sort(analysis.omega_sweep, {}, &SweepRun::omega);
  // Chosen after the merge, so that the refined factors compete with the first ones.
  analysis.omega_best_measured = best_by_true_error(analysis.omega_sweep);
  analysis.omega_best_stopping_test = best_by_stopping_test(analysis.omega_sweep);

  for (int s = 0; s < 3; ++s) {
    RunAnalysis& run = analysis.runs[s];
    const record::RunRecord& timed = record.runs[s];
    Replay& seen = replays[s];
    run.replay_matches = seen.matches;
    if (!seen.matches) continue;
    // Must come before asymptotic, which reads it, and before the true errors are moved out of the
    // replay below.
    run.observed_factor = observed_factor(seen.true_error);
    run.asymptotic = asymptotic(timed.solver, run, timed.iterations, record.unknowns());
    const std::size_t stop = timed.updates();
    const Continued& continued = run.continued;
    if (!continued.true_error.empty()) {
      run.to_reach = to_reach(continued.start_error, continued.true_error, 0, stop);
      run.to_true_reduction = to_true_reduction(continued.start_error, continued.true_error, 0, stop);
    }
    run.true_error_history = std::move(seen.true_error);
    run.energy_error_history = std::move(seen.energy_error);
    run.residual_history = std::move(seen.residual);
    run.modes = std::move(seen.modes);
    run.below_discretisation_max = first_below(continued, analysis.discretisation->max);
    run.below_discretisation_rms = first_below(continued, analysis.discretisation->rms);
    if (timed.solver != Solver::kHestenesStiefel) continue;
    run.energy_bound_holds = energy_bound_holds(run.energy_error_history, theory.cg_factor);
    // The last step's largest Ritz value over its smallest, so 8 and 0.02 would give 400. It has
    // to be taken before the two vectors are moved away.
    if (!ritz.min.empty()) run.kappa_estimate = ritz.max.back() / ritz.min.back();
    run.alpha = std::move(seen.alpha), run.beta = std::move(seen.beta);
    run.ritz_min = std::move(ritz.min), run.ritz_max = std::move(ritz.max);
    run.ritz_values = std::move(ritz.all);
  }
  // Last, because it prices the reach counts set in the loop above.
  cost_counts(grid);
}

}  // namespace analysis
