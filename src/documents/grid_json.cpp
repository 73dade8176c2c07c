// The grid's document, key by key in the order the file lists them.
#include "documents/grid_json.h"

#include "analysis/summaries.h"
#include "documents/grid_figures.h"
#include "documents/json_values.h"

namespace documents {
namespace {

using analysis::RunAnalysis;
using analysis::Theory;
using nlohmann::ordered_json;

template <typename Value, typename Convert>
ordered_json array_of(const std::vector<Value>& values, Convert convert) {
  ordered_json array = ordered_json::array();
  for (const Value& value : values) array.push_back(convert(value));
  return array;
}

ordered_json numbers(const std::vector<double>& values) {
  return array_of(values, [](double v) { return number(v); });
}

ordered_json singles(const std::vector<float>& values) { return array_of(values, single); }

// NY rows of NX values, grid row 1 first.
template <typename Value, typename Convert>
ordered_json rows_of(const std::vector<Value>& values, int nx, int ny, Convert convert) {
  ordered_json rows = ordered_json::array();
  for (int J = 0; J < ny; ++J) {
    ordered_json row = ordered_json::array();
    for (int I = 0; I < nx; ++I) row.push_back(convert(values[J * nx + I]));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The boundary as the driver builds it: columns 1 and NX whole, rows 1 and
// NY between them.
struct Side {
  const char* nodes;
  int value;
};
constexpr Side kBoundary[] = {{"column 1 (I = 1)", 1},
                              {"row 1 (J = 1) between the columns", 1},
                              {"column NX (I = NX)", 0},
                              {"row NY (J = NY) between the columns", 0}};

// What every run of the grid was given and how it was stopped.
ordered_json settings_document(const record::GridRecord& grid) {
  ordered_json settings = ordered_json::object();
  settings["omega"] = single(solvers::kOmega);
  settings["stopping_factor"] = single(solvers::kConvergence);
  settings["stop"] = "ERRN < stopping_factor * ERR0, ERR0 being the first iteration's ERRN";
  settings["iteration_limit"] = solvers::iteration_limit(grid.nodes());
  settings["start"] = "x(k) = B(k)/AP(k): the boundary values, and zero inside";
  ordered_json boundary = ordered_json::array();
  for (const Side& side : kBoundary)
    boundary.push_back({{"nodes", side.nodes}, {"value", side.value}});
  settings["boundary"] = std::move(boundary);
  ordered_json measures = ordered_json::object();
  for (const record::RunRecord& run : grid.runs)
    measures[record::solver_key(run.solver)] = record::error_measure(run.solver);
  settings["error_measures"] = std::move(measures);
  return settings;
}

ordered_json theory_document(const Theory& t) {
  ordered_json document = ordered_json::object();
  document["rho_jacobi"] = number(t.rho_jacobi);
  document["rho_gauss_seidel"] = number(t.rho_gauss_seidel);
  document["omega"] = number(t.omega);
  document["rho_sor"] = number(t.rho_sor);
  document["omega_optimal"] = number(t.omega_optimal);
  document["rho_sor_optimal"] = number(t.rho_sor_optimal);
  document["lambda_min"] = number(t.lambda_min);
  document["lambda_max"] = number(t.lambda_max);
  document["kappa"] = number(t.kappa);
  const analysis::PredictedIterations& p = t.predicted_iterations;
  document["predicted_iterations"] = {{"gauss_seidel", p.gauss_seidel},
                                      {"sor", p.sor},
                                      {"sor_optimal", p.sor_optimal},
                                      {"hestenes_stiefel", p.hestenes_stiefel},
                                      {"sor_optimal_jordan", p.sor_optimal_jordan}};
  return document;
}

ordered_json to_reach_document(const analysis::ToReach& reached) {
  ordered_json document = ordered_json::object();
  for (std::size_t level = 0; level < reached.size(); ++level) {
    const std::optional<analysis::Reach>& at = reached[level];
    document[analysis::kAccuracyNames[level]] =
        at ? ordered_json{{"iterations", at->iterations},
                          {"seconds", at->seconds},
                          {"beyond_stop", at->beyond_stop}}
           : ordered_json(nullptr);
  }
  return document;
}

// A run's error in modes, at each iteration where it was taken.
ordered_json modes_document(const std::vector<analysis::Modes>& modes) {
  return array_of(modes, [](const analysis::Modes& at) {
    ordered_json entry = ordered_json::object();
    entry["iteration"] = at.iteration;
    entry["share_11"] = number(at.share_11);
    entry["share_smooth"] = number(at.share_smooth);
    entry["share_rough"] = number(at.share_rough);
    entry["top"] = array_of(at.top, [](const analysis::ModeShare& mode) {
      return ordered_json::array({mode.i, mode.j, number(mode.share)});
    });
    return entry;
  });
}

// A run: its figures, its history, and what the analysis found of it. The
// replay's histories and what follows from them are null unless the replay
// ended on the timed run's solution.
ordered_json run_document(const analysis::RunSummary& figures, const std::vector<float>& history,
                          const RunAnalysis& run) {
  ordered_json document = run_figures(figures);
  document["history"] = singles(history);
  const bool replayed = run.replay_matches.value_or(false);
  auto if_replayed = [&](ordered_json value) { return replayed ? value : ordered_json(nullptr); };
  document["replay_matches"] =
      run.replay_matches ? ordered_json(*run.replay_matches) : ordered_json(nullptr);
  document["true_error_history"] = if_replayed(numbers(run.true_error_history));
  document["energy_error_history"] = if_replayed(numbers(run.energy_error_history));
  document["residual_history"] = if_replayed(numbers(run.residual_history));
  document["predicted_factor"] = number(run.predicted_factor);
  document["observed_factor"] = number(run.observed_factor);
  document["to_reach"] = if_replayed(to_reach_document(run.to_reach));
  document["modes"] = if_replayed(modes_document(run.modes));
  auto iteration = [](std::optional<int> k) {
    return k ? ordered_json(*k) : ordered_json(nullptr);
  };
  document["below_discretisation"] =
      if_replayed({{"max", iteration(run.below_discretisation_max)},
                   {"rms", iteration(run.below_discretisation_rms)}});
  const analysis::Continued& continued = run.continued;
  document["continued"] =
      continued.true_error.empty()
          ? ordered_json(nullptr)
          : ordered_json{{"start_error", number(continued.start_error)},
                         {"iterations", continued.true_error.size()},
                         {"end", analysis::continued_end_name(continued.end)},
                         {"max_error", number(continued.true_error.back())}};
  if (figures.solver != solvers::Solver::kHestenesStiefel) {
    document["estimated_error"] = number(run.estimated_error);
    return document;
  }
  document["true_residual_history"] = if_replayed(numbers(run.residual_history));
  document["energy_bound_holds"] =
      run.energy_bound_holds ? ordered_json(*run.energy_bound_holds) : ordered_json(nullptr);
  document["alpha"] = if_replayed(singles(run.alpha));
  document["beta"] = if_replayed(singles(run.beta));
  document["ritz_min"] = if_replayed(numbers(run.ritz_min));
  document["ritz_max"] = if_replayed(numbers(run.ritz_max));
  document["ritz_values"] = if_replayed(array_of(run.ritz_values, numbers));
  document["kappa_estimate"] = number(run.kappa_estimate);
  return document;
}

// A run of the sweep, with what the theory predicts at its factor.
ordered_json sweep_run_document(const analysis::SweepRun& run, const Theory& theory) {
  const double rho = analysis::sor_factor(theory.rho_jacobi, run.omega);
  ordered_json entry = ordered_json::object();
  entry["omega"] = single(run.omega);
  entry["iterations"] = run.iterations;
  entry["outcome"] = record::outcome(solvers::Solver::kSor, run.ifail);
  entry["max_error"] = number(run.max_error);
  entry["seconds"] = run.seconds;
  entry["predicted_factor"] = number(rho);
  entry["predicted_iterations"] = analysis::iterations_at_rate(rho);
  entry["observed_factor"] = number(run.observed_factor);
  entry["to_true_reduction"] = true_reduction_figures(run.to_true_reduction);
  return entry;
}

ordered_json range_document(const std::optional<analysis::OmegaRange>& range) {
  if (!range) return nullptr;
  return {{"omega_low", single(range->omega_low)},
          {"omega_high", single(range->omega_high)},
          {"iterations", range->iterations}};
}

ordered_json direct_document(const std::vector<analysis::DirectSolve>& direct) {
  return array_of(direct, [](const analysis::DirectSolve& solve) {
    return ordered_json{{"method", solve.method},
                        {"seconds", solve.seconds},
                        {"residual", number(solve.residual)}};
  });
}

}  // namespace

ordered_json grid_document(const analysis::AnalysedGrid& grid) {
  const record::GridRecord& record = grid.record;
  const analysis::Analysis& analysis = grid.analysis;
  const analysis::GridSummary summary = analysis::summary_of(grid);
  ordered_json document = grid_sizes(record);
  document["settings"] = settings_document(record);
  ordered_json runs = ordered_json::array();
  for (int s = 0; s < 3; ++s)
    runs.push_back(run_document(summary.runs[s], record.histories[s], analysis.runs[s]));
  document["runs"] = std::move(runs);
  ordered_json solutions = ordered_json::object();
  for (int s = 0; s < 3; ++s)
    solutions[record::solver_key(record.runs[s].solver)] =
        rows_of(record.solutions[s], record.nx, record.ny, single);
  document["solutions"] = std::move(solutions);
  document["exact"] = grid.exact_known() ? rows_of(analysis.exact, record.nx, record.ny,
                                                   [](double v) { return number(v); })
                                         : ordered_json(nullptr);
  document["exact_seconds"] = analysis.exact_seconds;
  document["direct"] = direct_document(analysis.direct);
  document["discretisation"] = discretisation_figures(analysis.discretisation);
  document["theory"] = theory_document(analysis.theory);
  document["omega_sweep"] = array_of(analysis.omega_sweep, [&](const analysis::SweepRun& run) {
    return sweep_run_document(run, analysis.theory);
  });
  document["omega_best_measured"] = range_document(analysis.omega_best_measured);
  document["omega_best_stopping_test"] = range_document(analysis.omega_best_stopping_test);
  document["omega_optimal_run"] = analysis.omega_optimal_run
                                      ? sweep_run_document(*analysis.omega_optimal_run, analysis.theory)
                                      : ordered_json(nullptr);
  return document;
}

}  // namespace documents
