// How the session's figures grow with the grids: each run's figures
// against the grid's unknowns (or its condition number), and per solver a
// power law fitted to them, for the scaling picture and session.json alike.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/summaries.h"

namespace analysis {

// Which runs a figure takes: the converged ones of every grid; the
// asymptotic ones (asymptotic()) of the square grids, the laws of the
// methods; or those of every grid.
enum class ScalingRuns { kConverged, kAsymptoticSquares, kAsymptotic };

// A figure of a run against the unknowns, or against the condition number.
struct ScalingFigure {
  const char* group;  // in session.json's "scaling": nullptr for the top level
  const char* key;    // "iterations", "seconds", "max_error"
  std::optional<double> (*of)(const RunSummary& run);  // none when the run has none
  ScalingRuns runs;
  bool against_kappa;
};
// Today's three against the unknowns over the converged runs, then
// true_error.iterations, true_error.seconds, stopping_test.iterations
// (asymptotic runs of square grids) and kappa.iterations (asymptotic runs of
// every grid).
std::span<const ScalingFigure> scaling_figures();
// The picture's: the true error's fall, its seconds and the stopping test's count.
std::span<const ScalingFigure> pictured_scaling_figures();

struct ScalingPoint {
  double unknowns, value;  // unknowns: the condition number for a figure against it
};

// The figure of each run of `solver` that the figure takes and has one,
// in session order. Broken, limited and singular runs stop at no common
// accuracy; pre-asymptotic ones follow no law.
std::vector<ScalingPoint> scaling_points(const Summaries& grids, solvers::Solver solver,
                                         const ScalingFigure& figure);

// value = factor * unknowns^exponent.
struct PowerLaw {
  double exponent, factor;
  double at(double unknowns) const;
};

// The least-squares line of log value on log unknowns through the points
// with a positive value; none when they have fewer than three distinct
// counts of unknowns.
std::optional<PowerLaw> power_law(std::span<const ScalingPoint> points);
// The power law of scaling_points(grids, solver, figure), fitted as the
// grids are read: no list of their points kept.
std::optional<PowerLaw> power_law(const Summaries& grids, solvers::Solver solver,
                                  const ScalingFigure& figure);

// How x*'s interior discretisation error falls with the spacing h over the
// session's square grids, h = 1/(NX-1) of the side: interior_max ~ h^p
// (a PowerLaw with h in place of the unknowns); none with fewer than three
// sizes. A grid whose error is that of rounding alone (the 3 by 3 grid's
// one unknown is its centre, where x* and u are both 1/2) is left out.
std::optional<PowerLaw> discretisation_law(const Summaries& grids);

}  // namespace analysis
