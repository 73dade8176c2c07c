// A grid's sizes and its runs' figures in JSON.
#include "documents/grid_figures.h"

#include "documents/json_values.h"

namespace documents {

using nlohmann::ordered_json;

// The objects are built key by key, in the order the files list them.
nlohmann::ordered_json grid_sizes(const record::Grid& grid) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["nx"] = grid.nx;
  document["ny"] = grid.ny;
  document["nodes"] = grid.nodes();
  document["unknowns"] = grid.unknowns();
  return document;
}

nlohmann::ordered_json true_reduction_figures(const std::optional<analysis::Reach>& reached) {
  if (!reached) return nullptr;
  return {{"iterations", reached->iterations}, {"seconds", reached->seconds}};
}

nlohmann::ordered_json run_figures(const analysis::RunSummary& run) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["solver"] = record::solver_name(run.solver);
  document["outcome"] = record::outcome(run.solver, run.ifail);
  document["ifail"] = run.ifail;
  document["err0"] = single(run.err0);
  document["errn"] = single(run.errn);
  document["reduction"] = single(run.reduction);
  document["seconds_shown"] = single(run.seconds_shown);
  document["seconds"] = run.seconds;
  document["iterations"] = run.iterations;
  document["max_error"] = number(run.max_error);
  document["rms_error"] = number(run.rms_error);
  document["residual"] = number(run.residual);
  document["to_true_reduction"] = true_reduction_figures(run.to_true_reduction);
  document["asymptotic"] = run.asymptotic ? ordered_json(*run.asymptotic) : ordered_json(nullptr);
  document["timing"] = run.timing ? ordered_json{{"median", run.timing->median},
                                                 {"min", run.timing->min},
                                                 {"max", run.timing->max},
                                                 {"repeats", run.timing->repeats}}
                                  : ordered_json(nullptr);
  return document;
}

nlohmann::ordered_json discretisation_figures(
    const std::optional<analysis::Discretisation>& discretisation) {
  if (!discretisation) return nullptr;
  const analysis::Discretisation& d = *discretisation;
  return {{"max", number(d.max)},
          {"rms", number(d.rms)},
          {"interior_max", number(d.interior_max)},
          {"at", {d.at_I, d.at_J}}};
}

}  // namespace documents
