// NNN-NXxNY-map.svg: The Hestenes-Stiefel solution.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// The Hestenes-Stiefel solution, a cell a node on a continuous colour
// scale from its minimum to its maximum, with a colour bar; grid row 1 at
// the top, the cells square.
std::string map_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
