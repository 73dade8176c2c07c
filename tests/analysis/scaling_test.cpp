// The session's power laws: a least-squares fit over three distinct counts
// of unknowns at the least, of the converged runs only.
#include "analysis/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "made_grid.h"

namespace {

// The power law through the points with a positive value, over three
// distinct counts of unknowns at the least.
TEST(Scaling, ThePowerLawOfTheConvergedRuns) {
  struct Case {
    const char* name;
    std::vector<analysis::ScalingPoint> points;
    std::optional<double> exponent;
  };
  const Case cases[] = {
      {"along a line", {{1, 2}, {10, 20}, {100, 200}}, 1.0},
      {"a square law", {{10, 3}, {100, 300}, {1000, 30000}}, 2.0},
      {"least squares", {{1, 1}, {10, 10}, {100, 1000}}, 1.5},
      {"two counts only", {{10, 5}, {10, 6}, {100, 50}}, std::nullopt},
      {"a zero left out", {{1, 0}, {10, 1}, {100, 10}, {1000, 100}}, 1.0},
      {"zeros leave two counts", {{1, 0}, {10, 1}, {100, 10}}, std::nullopt},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<analysis::PowerLaw> law = analysis::power_law(c.points);
    ASSERT_EQ(law.has_value(), c.exponent.has_value()) << c.name;
    if (law) {
      EXPECT_NEAR(law->exponent, *c.exponent, 1e-12) << c.name;
    }
  }
  // Only converged runs count, in session order.
  analysis::Summaries grids;
  for (const auto& [nx, ifail] : {std::pair{3, 0}, {4, 3}, {5, 0}, {6, 2}})
    grids.push_back(
        analysis::summary_of(made(nx, nx, {ifail, ifail, ifail}, {{1.0f}, {1.0f}, {1.0f}})));
  const auto iterations = analysis::scaling_figures()[0];
  const std::vector<analysis::ScalingPoint> points =
      analysis::scaling_points(grids, solvers::Solver::kSor, iterations);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].unknowns, 1);
  EXPECT_EQ(points[1].unknowns, 9);
}

// x*'s interior discretisation error against h over the square grids, a
// grid at rounding's level or without an exact solution left out.
TEST(Scaling, TheDiscretisationErrorAgainstTheSpacing) {
  auto grid = [](int nx, int ny, std::optional<double> interior_max) {
    analysis::GridSummary summary;
    summary.nx = nx, summary.ny = ny;
    if (interior_max) summary.discretisation = analysis::Discretisation{1, 1, *interior_max, 2, 2};
    return summary;
  };
  auto law = [](int n) { return 0.2 * std::pow(1.0 / (n - 1), 2); };
  const analysis::Summaries squares = {grid(3, 3, 1e-17),          grid(5, 5, law(5)),
                                       grid(9, 9, law(9)),         grid(80, 3, 1e-3),
                                       grid(12, 12, std::nullopt), grid(17, 17, law(17))};
  const std::optional<analysis::PowerLaw> fitted = analysis::discretisation_law(squares);
  ASSERT_TRUE(fitted.has_value());
  EXPECT_NEAR(fitted->exponent, 2, 1e-12);
  EXPECT_FALSE(
      analysis::discretisation_law({grid(5, 5, law(5)), grid(9, 9, law(9)), grid(3, 3, 1e-17)}))
      << "two sizes only";
}

}  // namespace
