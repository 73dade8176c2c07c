// What both JSON documents write of a grid and its runs: the grid's sizes
// and each run's figures, as the screen showed them and as far from the
// truth as they ended.
#pragma once

#include <nlohmann/json.hpp>

#include "analysis/summaries.h"

namespace documents {

// "nx", "ny", "nodes" and "unknowns".
nlohmann::ordered_json grid_sizes(const record::Grid& grid);

// "solver", "outcome", "ifail", "err0", "errn", "reduction",
// "seconds_shown", "seconds", "iterations", "max_error", "rms_error" and
// "residual".
nlohmann::ordered_json run_figures(const analysis::RunSummary& run);

}  // namespace documents
