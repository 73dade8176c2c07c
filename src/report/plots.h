// The report's pictures, drawn on a canvas (canvas.h): each returns the text
// of an SVG file. A value of zero on a logarithmic scale is drawn, not
// dropped: on a floor labelled 0 below the lowest decade, or in a colour of
// its own.
#pragma once

#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/record.h"
#include "report/summaries.h"

namespace report {

// The three histories of error measures on one log scale, each solver's
// stopping level (solvers::kConvergence times its first measure) dashed and
// its final true error a star at its last iteration; beside each, in its
// colour, the true error of every iteration (its replay's, dotted) and the
// theory's asymptotic line from the first of them (thin). The legend names
// each run's outcome and iterations and what each solver's measure is. A
// grid whose runs made no iteration says so instead.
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

// The true error of each run's every iteration (its replay's) against its
// seconds, iteration k of n at the run's seconds times k/n, per solver; the
// direct solve a star at its seconds and its exact answer, 0 on the floor;
// and the level at which the page ranks the runs at equal accuracy.
std::string work_svg(const GridRecord& grid);

// SOR's factor sweep: its runs' iterations against omega beside the
// theory's prediction from rho(omega), and below them the true error at
// each run's stop; the timed run's factor 1.5 and the optimal one marked.
// A grid without a sweep (no exact solution) says so instead.
std::string omega_svg(const GridRecord& grid);

// The conjugate gradient's Ritz values after each step, on a log scale,
// with the interior operator's extreme eigenvalues as lines. A grid
// without Ritz values says why instead.
std::string spectrum_svg(const GridRecord& grid);

// Iterations, measured seconds and the largest true error of each converged
// run against the grid's unknowns, log-log, and per solver its power law
// (scaling.h) as a line, its exponent in the legend.
std::string scaling_svg(const Summaries& grids);

}  // namespace report
