// What both JSON documents write of a grid and its runs: the grid's sizes,
// each run's figures, as the screen showed them and as far from the truth
// as they ended, and how far the grid's truth is from the continuous one.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/summaries.h"

namespace documents {

// "nx", "ny", "nodes" and "unknowns".
nlohmann::ordered_json grid_sizes(const record::Grid& grid);

// When a run's true error fell by the stopping factor: {"iterations",
// "seconds"}, null when it never did.
nlohmann::ordered_json true_reduction_figures(const std::optional<analysis::Reach>& reached);

// "solver", "outcome", "ifail", "err0", "errn", "reduction",
// "seconds_shown", "seconds", "iterations", "max_error", "rms_error",
// "residual", "to_true_reduction" ({"iterations", "seconds"}), "asymptotic"
// and "timing" ({"median", "min", "max", "repeats"}).
nlohmann::ordered_json run_figures(const analysis::RunSummary& run);

// x*'s distance from the continuous solution: "max", "rms",
// "interior_max" and "at" ([I, J] of the max); null when unknown.
nlohmann::ordered_json discretisation_figures(
    const std::optional<analysis::Discretisation>& discretisation);

}  // namespace documents
