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

}  // namespace analysis
