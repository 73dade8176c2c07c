// NNN-NXxNY-discretisation.svg: how far x* is from the continuous solution.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// |x* - u| at each node, u the continuous problem's solution, on a
// logarithmic scale of six decades below the largest, the largest starred
// and the nodes of the interior maximum boxed; the cells square unless the
// grid is long and thin. Only for a grid whose exact solution is known.
std::string discretisation_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
