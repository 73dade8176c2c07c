// The report's pictures, drawn by PLplot: each returns the text of an SVG file.
#pragma once

#include <string>
#include <vector>

#include "report/record.h"

namespace report {

// The three histories on one log scale, each solver's stopping level
// (solvers::kConvergence times its ERR0) dashed and its final true error a
// star at its last iteration, titled with the grid.
std::string convergence_svg(const GridRecord& grid);

// The Hestenes-Stiefel solution shaded between the character map's ten
// equally spaced levels from its minimum to its maximum, with a colour bar;
// grid row 1 at the top, as on the screen.
std::string map_svg(const GridRecord& grid);

// |x - x*| of each solver against the exact solution, three panels side by
// side on one logarithmic colour scale with a colour bar, grid row 1 at the
// top. Only for a grid whose exact solution is known.
std::string error_svg(const GridRecord& grid);

// Iterations, measured seconds and the largest true error against the
// number of nodes, log-log, one line per solver.
std::string scaling_svg(const std::vector<GridRecord>& grids);

}  // namespace report
