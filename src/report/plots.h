// The report's pictures, drawn on a canvas (canvas.h): each returns the text
// of an SVG file. A value of zero on a logarithmic scale is drawn, not
// dropped: on a floor labelled 0 below the lowest decade, or in a colour of
// its own.
#pragma once

#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/record.h"

namespace report {

// The three histories of error measures on one log scale, each solver's
// stopping level (solvers::kConvergence times its first measure) dashed and
// its final true error a star at its last iteration; the legend names each
// run's outcome and iterations and what each solver's measure is. A grid
// whose runs made no iteration says so instead.
std::string convergence_svg(const GridRecord& grid);

// The Hestenes-Stiefel solution, a cell a node on a continuous colour
// scale from its minimum to its maximum, with a colour bar; grid row 1 at
// the top, the cells square.
std::string map_svg(const GridRecord& grid);

// |x - x*| of each solver, a cell a node, three panels on one logarithmic
// colour scale of six decades below the largest error, 0 a colour of its
// own, with a colour bar; grid row 1 at the top, the cells square. Only for
// a grid whose exact solution is known.
std::string error_svg(const GridRecord& grid);

// Iterations, measured seconds and the largest true error of each converged
// run against the grid's unknowns, log-log, and per solver its power law
// (scaling.h) as a line, its exponent in the legend.
std::string scaling_svg(const Summaries& grids);

}  // namespace report
