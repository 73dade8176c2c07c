// The report's pictures, drawn by PLplot: each returns the text of an SVG file.
#pragma once

#include <string>
#include <vector>

#include "report/record.h"

namespace report {

// The three histories on one log scale, each solver's stopping level
// (5.0E-4 times its ERR0) marked, titled with the grid.
std::string convergence_svg(const GridRecord& grid);

// The Hestenes-Stiefel solution shaded between the character map's ten
// equally spaced levels from its minimum to its maximum, with a colour bar;
// grid row 1 at the top, as on the screen.
std::string map_svg(const GridRecord& grid);

// Iterations and measured seconds against the number of nodes, log-log, one
// line per solver.
std::string scaling_svg(const std::vector<GridRecord>& grids);

}  // namespace report
