// How the session's figures grow with the grids: each converged run's
// iterations, seconds and largest true error against the grid's unknowns,
// and per solver a power law fitted to them, for the scaling picture and
// session.json alike.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/summaries.h"

namespace analysis {

// A figure of a run against the unknowns.
struct ScalingFigure {
  const char* key;    // in session.json: "iterations", "seconds", "max_error"
  const char* label;  // on the picture
  std::optional<double> (*of)(const RunSummary& run);  // none when the run has none
};
std::span<const ScalingFigure> scaling_figures();

struct ScalingPoint {
  double unknowns, value;
};

// The figure of each converged run of `solver` that has one, in session
// order: broken, limited and singular runs stop at no common accuracy and
// are left out.
std::vector<ScalingPoint> converged_points(const Summaries& grids, solvers::Solver solver,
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

// How x*'s interior discretisation error falls with the spacing h over the
// session's square grids, h = 1/(NX-1) of the side: interior_max ~ h^p
// (a PowerLaw with h in place of the unknowns); none with fewer than three
// sizes. A grid whose error is that of rounding alone (the 3 by 3 grid's
// one unknown is its centre, where x* and u are both 1/2) is left out.
std::optional<PowerLaw> discretisation_law(const Summaries& grids);

}  // namespace analysis
