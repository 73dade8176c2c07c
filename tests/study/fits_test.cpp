// The study's fits: a method whose counts follow a power law exactly is
// fitted with its exponent, only over the sizes from the asymptotic ones
// on, never through an extrapolation; and the speed-ups compare a method
// with itself alone.
#include "study/fits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "study_run.h"

namespace {

using study::Family;
using study::GridResult;
using study::RunResult;

RunResult run(Family family, study::Grid grid, int processes, double iterations, double seconds) {
  return made_run(family, grid, processes, std::llround(iterations),
                  study::Timing{seconds, seconds, seconds, 1});
}

TEST(StudyFits, PowerLawsOverTheAsymptoticSizes) {
  study::StudyRecord record;
  std::vector<GridResult> grids;
  // Sides 12 (100 unknowns, pre-asymptotic and off the law) to 162.
  for (const std::int64_t side : {12, 42, 82, 162}) {
    GridResult grid{{side, side}, 1, study::Scaling::sizes, 1, 0, {}};
    const double n = static_cast<double>(grid.grid.unknowns());
    const bool fitted = n >= study::kFittedFrom;
    grid.runs.push_back(run(Family::gauss_seidel, grid.grid, 1, fitted ? 0.75 * n : 7, 1e-6 * n * n));
    grid.runs.push_back(run(Family::cg, grid.grid, 1, fitted ? 1.6 * std::sqrt(n) : 3, 1e-7 * n));
    grids.push_back(grid);
  }
  // Gauss-Seidel cut short on the largest grid: its extrapolation is drawn, not fitted.
  RunResult& cut = grids.back().runs[0];
  cut.true_error = {std::nullopt, std::nullopt, 1, 1.0};
  cut.capped = true;
  study::merge(record, {}, grids);

  const auto figures = study::scaling_figures();
  ASSERT_EQ(std::string(figures[0].key), "iterations");
  const auto lines = study::scaling_lines(record, figures[0]);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].method, "gauss_seidel");
  EXPECT_EQ(lines[0].extrapolated.size(), 1u);
  // Three measured sizes, one below the asymptotic ones: too few to fit.
  EXPECT_FALSE(lines[0].law);
  EXPECT_EQ(lines[1].method, "cg");
  ASSERT_TRUE(lines[1].law);
  EXPECT_NEAR(lines[1].law->exponent, 0.5, 0.01);  // the counts are rounded to whole iterations
  const auto seconds = study::scaling_lines(record, figures[1]);
  ASSERT_TRUE(seconds[1].law);
  EXPECT_NEAR(seconds[1].law->exponent, 1.0, 1e-9);
}

TEST(StudyFits, SpeedUpsOfTheSameMethodOnly) {
  study::StudyRecord record;
  std::vector<GridResult> grids;
  for (const int processes : {1, 2, 4}) {
    GridResult grid{{2562, 2562}, processes, study::Scaling::strong, 1, 0, {}};
    grid.runs.push_back(run(Family::cg, grid.grid, processes, 100, 8.0 / processes));
    // Gauss-Seidel on one process, process-local SOR on more: no speed-up.
    grid.runs.push_back(run(Family::gauss_seidel, grid.grid, processes, 100, 1.0));
    grids.push_back(grid);
  }
  study::merge(record, {}, grids);
  const auto strong = study::speedups(record, study::Scaling::strong);
  ASSERT_EQ(strong.size(), 1u);
  EXPECT_EQ(strong[0].method, "cg");
  ASSERT_EQ(strong[0].points.size(), 3u);
  EXPECT_EQ(strong[0].points[2].processes, 4);
  EXPECT_DOUBLE_EQ(strong[0].points[2].ratio, 4.0);
  EXPECT_TRUE(study::speedups(record, study::Scaling::weak).empty());
}

}  // namespace
