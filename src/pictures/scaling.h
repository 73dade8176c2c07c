// scaling.svg: how the session's figures grow with the grids.
#pragma once

#include <string>

#include "analysis/summaries.h"

namespace pictures {

// Iterations, measured seconds and the largest true error of each converged
// run against the grid's unknowns, log-log, and per solver its power law
// (analysis/scaling.h) as a line, its exponent in the legend.
std::string scaling_svg(const analysis::Summaries& grids);

}  // namespace pictures
