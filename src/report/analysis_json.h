// The analysis of a grid in its JSON document (analysis.h).
#pragma once

#include <nlohmann/json.hpp>

#include "report/record.h"

namespace report {

// Adds to a grid's document (json.h) its "theory" and "omega_sweep", and to
// each of its runs the replay's histories, the predicted and observed
// factors and "to_reach"; to the conjugate gradient's run its "alpha",
// "beta", "ritz_min", "ritz_max" and "kappa_estimate".
void add_analysis(nlohmann::ordered_json& document, const GridRecord& grid);

}  // namespace report
