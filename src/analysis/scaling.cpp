// The scaling figures and their power laws.
#include "analysis/scaling.h"

#include <cmath>
#include <set>

namespace analysis {
namespace {

std::optional<double> true_iterations(const RunSummary& run) {
  if (!run.to_true_reduction) return std::nullopt;
  return static_cast<double>(run.to_true_reduction->iterations);
}

constexpr ScalingFigure kFigures[] = {
    {nullptr, "iterations",
     [](const RunSummary& run) { return finite(static_cast<double>(run.iterations)); },
     ScalingRuns::kConverged, false},
    {nullptr, "seconds", [](const RunSummary& run) { return finite(run.seconds); },
     ScalingRuns::kConverged, false},
    {nullptr, "max_error",
     [](const RunSummary& run) { return run.max_error ? finite(*run.max_error) : std::nullopt; },
     ScalingRuns::kConverged, false},
    {"true_error", "iterations", true_iterations, ScalingRuns::kAsymptoticSquares, false},
    {"true_error", "seconds", [](const RunSummary& run) {
       return run.to_true_reduction ? finite(run.to_true_reduction->seconds) : std::nullopt;
     },
     ScalingRuns::kAsymptoticSquares, false},
    {"stopping_test", "iterations", [](const RunSummary& run) {
       return run.converged() ? finite(static_cast<double>(run.iterations)) : std::nullopt;
     },
     ScalingRuns::kAsymptoticSquares, false},
    {"kappa", "iterations", true_iterations, ScalingRuns::kAsymptotic, true},
};

constexpr std::size_t kLeastCounts = 3;  // distinct counts of unknowns for a fit

// Far above the rounding of x* and u, far below any grid's discretisation.
constexpr double kRoundingLevel = 1e-13;

// The figure of the run of `solver`, when the figure takes the run and the
// run has one.
std::optional<ScalingPoint> point_of(const GridSummary& grid, solvers::Solver solver,
                                     const ScalingFigure& figure) {
  const RunSummary& run = grid.runs[static_cast<int>(solver)];
  const bool asymptotic = run.asymptotic.value_or(false);
  const bool taken = figure.runs == ScalingRuns::kConverged ? run.converged()
                     : figure.runs == ScalingRuns::kAsymptotic
                         ? asymptotic
                         : asymptotic && grid.nx == grid.ny;
  if (!taken) return std::nullopt;
  const std::optional<double> value = figure.of(run);
  if (!value) return std::nullopt;
  return ScalingPoint{figure.against_kappa ? grid.kappa : static_cast<double>(grid.unknowns()),
                      *value};
}

// power_law() of the points that `each_point` hands, in turn, to the
// routine it is given: the same points in the same order each time it is
// called, once for their means and once for the sums about them, so that
// none is kept.
template <typename EachPoint>
std::optional<PowerLaw> fitted(const EachPoint& each_point) {
  // x = log10 unknowns, y = log10 value, of the points with a positive value.
  auto each_log = [&](const auto& take) {
    each_point([&](const ScalingPoint& point) {
      if (point.value > 0) take(point.unknowns, std::log10(point.unknowns), std::log10(point.value));
    });
  };
  std::set<double> counts;
  double mean_x = 0, mean_y = 0;
  std::size_t logs = 0;
  each_log([&](double unknowns, double x, double y) {
    mean_x += x, mean_y += y, ++logs;
    counts.insert(unknowns);
  });
  if (counts.size() < kLeastCounts) return std::nullopt;
  mean_x /= static_cast<double>(logs), mean_y /= static_cast<double>(logs);
  double sxy = 0, sxx = 0;
  each_log([&](double, double x, double y) {
    sxy += (x - mean_x) * (y - mean_y);
    sxx += (x - mean_x) * (x - mean_x);
  });
  const double slope = sxy / sxx;
  return PowerLaw{slope, std::pow(10.0, mean_y - slope * mean_x)};
}

}  // namespace

std::span<const ScalingFigure> scaling_figures() { return kFigures; }
std::span<const ScalingFigure> pictured_scaling_figures() {
  return std::span<const ScalingFigure>(kFigures).subspan(3, 3);
}

std::vector<ScalingPoint> scaling_points(const Summaries& grids, solvers::Solver solver,
                                         const ScalingFigure& figure) {
  std::vector<ScalingPoint> points;
  for (const GridSummary& grid : grids)
    if (const std::optional<ScalingPoint> point = point_of(grid, solver, figure))
      points.push_back(*point);
  return points;
}

double PowerLaw::at(double unknowns) const { return factor * std::pow(unknowns, exponent); }

std::optional<PowerLaw> power_law(std::span<const ScalingPoint> points) {
  return fitted([&](const auto& take) {
    for (const ScalingPoint& point : points) take(point);
  });
}

std::optional<PowerLaw> power_law(const Summaries& grids, solvers::Solver solver,
                                  const ScalingFigure& figure) {
  return fitted([&](const auto& take) {
    for (const GridSummary& grid : grids)
      if (const std::optional<ScalingPoint> point = point_of(grid, solver, figure)) take(*point);
  });
}

std::optional<PowerLaw> discretisation_law(const Summaries& grids) {
  return fitted([&](const auto& take) {
    for (const GridSummary& grid : grids)
      if (grid.nx == grid.ny && grid.discretisation &&
          grid.discretisation->interior_max > kRoundingLevel)
        take(ScalingPoint{1.0 / (grid.nx - 1), grid.discretisation->interior_max});
  });
}

}  // namespace analysis
