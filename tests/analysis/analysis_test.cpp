// What the analysis works out from the replays: each run's predicted and
// observed factors and its cost to reach each true error.
#include "analysis/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysed_grid.h"

namespace {

const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}};
const char* const kSolverNames[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};

TEST(Rates, PredictedAndObservedFactors) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const analysis::Theory& t = a.grid.analysis.theory;
    const double predicted[] = {t.rho_gauss_seidel, t.rho_sor, t.cg_factor};
    for (int s = 0; s < 3; ++s) {
      const analysis::RunAnalysis& run = a.grid.analysis.runs[s];
      const std::vector<double>& e = run.true_error_history;
      EXPECT_EQ(run.predicted_factor, predicted[s]) << named(g) << " " << kSolverNames[s];
      // The observed factor is the mean fall per iteration over the last quarter of the history,
      // at least one step: 8 errors give m = 2 and compare e[7] with e[5].
      const std::size_t n = e.size(), m = std::max<std::size_t>(1, n / 4);
      // This has to stop the test before the next line indexes the history, since n - 1 - m would
      // wrap for fewer than two errors.
      ASSERT_TRUE(run.observed_factor.has_value()) << named(g) << " " << kSolverNames[s];
      EXPECT_DOUBLE_EQ(*run.observed_factor, std::pow(e[n - 1] / e[n - 1 - m], 1.0 / m))
          << named(g) << " " << kSolverNames[s];
    }
  }
  // Gauss-Seidel and SOR end at their asymptotic rates on the 80 by 80 grid.
  const Analysed& large = analysed({80, 80});
  // The conjugate gradient, run 2, is left out of this comparison.
  for (int s = 0; s < 2; ++s)
    EXPECT_NEAR(*large.grid.analysis.runs[s].observed_factor,
                large.grid.analysis.runs[s].predicted_factor, 1e-3);
}

TEST(Rates, TheObservedFactorsEdges) {
  struct Case {
    std::vector<double> errors;
    std::optional<double> factor;
  };
  // No factor comes from fewer than two errors or from 0/0. The last case shows that only the two
  // ends of the window count: its final step alone falls by 0.01, but over two steps the mean is
  // 0.1.
  const Case cases[] = {
      {{}, std::nullopt},
      {{0.5}, std::nullopt},
      {{0.5, 0.25}, 0.5},
      {{0, 0}, std::nullopt},
      {{1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125}, 0.5},  // m = 2
      {{1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.001}, 0.1},                     // (0.001/0.1)^(1/2)
  };
  for (const Case& c : cases) {
    const std::optional<double> factor = analysis::observed_factor(c.errors);
    // A mismatch ends the test here, so c.factor holds a value wherever factor does below.
    ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.errors.size();
    if (factor) {
      EXPECT_DOUBLE_EQ(*factor, *c.factor) << c.errors.size();
    }
  }
}

// Each level's count is the first iteration at or below it, the start
// counted as 0, past the stop or not.
TEST(ToReach, TheFirstIterationAtEachLevel) {
  const std::vector<double> e = {0.5, 0.2, 0.05, 0.004, 0.004, 2e-5};
  // The start error is 0.9, an iteration takes 2 seconds and the run stopped after 3.
  const analysis::ToReach reached = analysis::to_reach(0.9, e, 2.0, 3);
  // The sixth error, 2e-5, is the first to meet both of the last two levels, so they share a
  // count.
  const int expected[] = {3, 4, 6, 6};
  for (std::size_t level = 0; level < reached.size(); ++level) {
    ASSERT_TRUE(reached[level].has_value()) << level;
    EXPECT_EQ(reached[level]->iterations, expected[level]) << level;
    EXPECT_EQ(reached[level]->seconds, 2.0 * expected[level]) << level;
    // A count equal to the stop, 3, is not beyond it.
    EXPECT_EQ(reached[level]->beyond_stop, expected[level] > 3) << level;
  }
  // A start error already at the first level needs no iterations.
  EXPECT_EQ(analysis::to_reach(0.05, e, 1.0, 3)[0]->iterations, 0) << "the start";
  const std::vector<double> short_of = {0.5, 0.3};
  EXPECT_FALSE(analysis::to_reach(0.9, short_of, 1.0, 2)[0].has_value());
  const std::optional<analysis::Reach> fall = analysis::to_true_reduction(0.9, e, 1.0, 3);
  ASSERT_TRUE(fall.has_value());  // 5.0E-4 of 0.9: 4.5E-4
  // The repeated 0.004 is still above 4.5E-4, so the sixth error is the first below it.
  EXPECT_EQ(fall->iterations, 6);
  EXPECT_FALSE(analysis::to_true_reduction(0.02, e, 1.0, 3).has_value());  // to 1e-5
}

}  // namespace
