// The report's pictures, drawn by PLplot: each returns the text of an SVG file.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/record.h"

namespace report {

// The plotting library's own errors. When it breaks a picture off, or has no
// SVG device (which it would ask for on the terminal), the picture functions
// below throw PlottingError with its words. Some errors it takes as fatal:
// it tells `fatal` its words and ends the process, which is why the report
// draws each picture in a process of its own (drawing.h).
struct PlottingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void on_fatal_plotting_error(std::function<void(const std::string& words)> fatal);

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
