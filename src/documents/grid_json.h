// NNN-NXxNY.json: one grid's document.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/analysis.h"

namespace documents {

// The grid, the settings of its runs, its three runs with their histories
// and what the analysis found of each (the replay's histories, the
// predicted and observed factors, "to_reach", the error in "modes" and the
// iterations "below_discretisation"; for the conjugate gradient "alpha",
// "beta", "ritz_min", "ritz_max" and "kappa_estimate"), the three
// solutions and the exact one as NY rows of NX values, x*'s
// "discretisation" error, the "theory" and the "omega_sweep".
nlohmann::ordered_json grid_document(const analysis::AnalysedGrid& grid);

}  // namespace documents
