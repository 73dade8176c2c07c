// The session's power laws: a least-squares fit over three distinct counts
// of unknowns at the least, of the converged runs only.
#include "analysis/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "made_grid.h"
#include "scratch_directory.h"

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

// Each figure's law fitted as the summaries are read, from a file, is the
// law of the figure's points to the last bit: session.json's exponents are
// those of the points that the picture draws.
TEST(Scaling, TheLawFittedAsTheSummariesAreReadIsThatOfTheirPoints) {
  const ScratchDirectory scratch("varno-scaling");
  analysis::Summaries grids = analysis::Summaries::in_file(scratch.path());
  for (int number = 1; number <= 300; ++number) {  // blocks of them in the file
    const int n = 3 + number % 13;
    const int ifail = number % 7 == 0 ? 2 : 0;
    analysis::GridSummary summary = analysis::summary_of(
        made(n, number % 5 ? n : n + 1, {ifail, 0, ifail}, {{1.0f}, {1.0f}, {1.0f}}));
    for (int s = 0; s < 3; ++s) {
      analysis::RunSummary& run = summary.runs[s];
      run.iterations = static_cast<std::size_t>(n * n * (s + 1) + number % 3);
      run.seconds = 1e-6 * static_cast<double>(run.iterations) * (1 + number % 4);
      run.max_error = 0.1 / (n * n) * (1 + number % 2);
      run.asymptotic = number % 3 != 0;
      run.to_true_reduction = analysis::Reach{static_cast<int>(run.iterations) + 2, 1.1 * run.seconds};
    }
    summary.kappa = 0.4 * n * n;
    grids.push_back(summary);
  }
  for (const analysis::ScalingFigure& figure : analysis::scaling_figures())
    for (int s = 0; s < 3; ++s) {
      const auto solver = static_cast<solvers::Solver>(s);
      const std::optional<analysis::PowerLaw> read = analysis::power_law(grids, solver, figure);
      const std::optional<analysis::PowerLaw> of_points =
          analysis::power_law(analysis::scaling_points(grids, solver, figure));
      ASSERT_TRUE(of_points.has_value()) << figure.key << " " << s;
      ASSERT_TRUE(read.has_value()) << figure.key << " " << s;
      EXPECT_EQ(read->exponent, of_points->exponent) << figure.key << " " << s;
      EXPECT_EQ(read->factor, of_points->factor) << figure.key << " " << s;
    }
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
