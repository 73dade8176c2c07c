// NNN-NXxNY-error.svg: each solver's distance from the exact solution.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// |x - x*| of each solver, a cell a node, three panels on one logarithmic
// colour scale of six decades below the largest error, 0 a colour of its
// own, with a colour bar; grid row 1 at the top, the cells square. Only for
// a grid whose exact solution is known.
std::string error_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
