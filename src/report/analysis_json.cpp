// The analysis's part of a grid's document.
#include "report/analysis_json.h"

#include "report/json.h"

namespace report {
namespace {

using nlohmann::ordered_json;

// Applies `convert` to each value in order. It serves number lists and the sweep's objects alike.
template <typename Value, typename Convert>
ordered_json array_of(const std::vector<Value>& values, Convert convert) {
  // Made an array from the start, because a default JSON value is null: an empty vector must come
  // out as [].
  ordered_json array = ordered_json::array();
  for (const Value& value : values) array.push_back(convert(value));
  return array;
}

ordered_json numbers(const std::vector<double>& values) {
  return array_of(values, [](double v) { return number(v); });
}

ordered_json singles(const std::vector<float>& values) { return array_of(values, single); }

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
  const PredictedIterations& p = t.predicted_iterations;
  // The library turns a list of pairs that each begin with a string into an object, so this
  // becomes a nested object with four keys.
  document["predicted_iterations"] = {{"gauss_seidel", p.gauss_seidel},
                                      {"sor", p.sor},
                                      {"sor_optimal", p.sor_optimal},
                                      {"hestenes_stiefel", p.hestenes_stiefel}};
  return document;
}

ordered_json to_reach_document(const ToReach& reached) {
  ordered_json document = ordered_json::object();
  // One index serves both the results and kAccuracyNames, so the names must stay in the order of
  // kAccuracyLevels.
  for (std::size_t level = 0; level < reached.size(); ++level) {
    const std::optional<Reach>& at = reached[level];
    // A level the run did not reach keeps its key with null as its value, so every document has
    // the same set of levels.
    document[kAccuracyNames[level]] =
        at ? ordered_json{{"iterations", at->iterations}, {"seconds", at->seconds}}
           : ordered_json(nullptr);
  }
  return document;
}

// The run's part; the histories and what follows from them are null unless
// the replay ended on the timed run's solution.
void add_run_analysis(ordered_json& document, const RunAnalysis& run, solvers::Solver solver) {
  // A replay that missed the timed solution and one that was never made are treated alike here.
  // The replay_matches entry tells them apart: false for the first, null for the second.
  const bool replayed = run.replay_matches.value_or(false);
  // Gives null in place of the empty array or object that an unmatched run would otherwise show as
  // if it were a result.
  auto if_replayed = [&](ordered_json value) { return replayed ? value : ordered_json(nullptr); };
  document["replay_matches"] =
      run.replay_matches ? ordered_json(*run.replay_matches) : ordered_json(nullptr);
  document["true_error_history"] = if_replayed(numbers(run.true_error_history));
  document["energy_error_history"] = if_replayed(numbers(run.energy_error_history));
  document["residual_history"] = if_replayed(numbers(run.residual_history));
  // Needs no replay: analyse sets it from the theory before it returns early for a grid without an
  // exact solution.
  document["predicted_factor"] = number(run.predicted_factor);
  // Not passed through if_replayed, as analyse fills this optional only after a matching replay,
  // and even then it can be empty, as with fewer than two iterations.
  document["observed_factor"] = number(run.observed_factor);
  document["to_reach"] = if_replayed(to_reach_document(run.to_reach));
  // For the other solvers the keys below are left out altogether, not written as null.
  if (solver != solvers::Solver::kHestenesStiefel) return;
  document["alpha"] = if_replayed(singles(run.alpha));
  document["beta"] = if_replayed(singles(run.beta));
  document["ritz_min"] = if_replayed(numbers(run.ritz_min));
  document["ritz_max"] = if_replayed(numbers(run.ritz_max));
  document["kappa_estimate"] = number(run.kappa_estimate);
}

// Each run of the sweep, with what the theory predicts at its factor.
ordered_json sweep_document(const std::vector<SweepRun>& sweep, const Theory& theory) {
  return array_of(sweep, [&](const SweepRun& run) {
    // The rate at this run's own omega, not the theory's rho_sor. Both predicted entries below
    // come from it, so they stand beside this run's measured iterations.
    const double rho = sor_factor(theory.rho_jacobi, run.omega);
    ordered_json entry = ordered_json::object();
    entry["omega"] = single(run.omega);
    entry["iterations"] = run.iterations;
    entry["outcome"] = outcome(solvers::Solver::kSor, run.ifail);
    entry["max_error"] = number(run.max_error);
    entry["seconds"] = run.seconds;
    entry["predicted_factor"] = number(rho);
    entry["predicted_iterations"] = iterations_at_rate(rho);
    return entry;
  });
}

}  // namespace

// Extends the grid's document in place. Entry s of its "runs" must describe grid.runs[s], because
// the index alone joins the document, the analysis and the run. The solver comes from grid.runs,
// since RunAnalysis does not hold it.
void add_analysis(ordered_json& document, const GridRecord& grid) {
  const Analysis& analysis = grid.analysis;
  document["theory"] = theory_document(analysis.theory);
  for (int s = 0; s < 3; ++s)
    add_run_analysis(document["runs"][s], analysis.runs[s], grid.runs[s].solver);
  // Without an exact solution the sweep is empty and is written as [], while the theory above is
  // still given.
  document["omega_sweep"] = sweep_document(analysis.omega_sweep, analysis.theory);
}

}  // namespace report
