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
      const std::size_t n = e.size(), m = std::max<std::size_t>(1, n / 4);
      ASSERT_TRUE(run.observed_factor.has_value()) << named(g) << " " << kSolverNames[s];
      EXPECT_DOUBLE_EQ(*run.observed_factor, std::pow(e[n - 1] / e[n - 1 - m], 1.0 / m))
          << named(g) << " " << kSolverNames[s];
    }
  }
  // Gauss-Seidel and SOR end at their asymptotic rates on the 80 by 80 grid.
  const Analysed& large = analysed({80, 80});
  for (int s = 0; s < 2; ++s)
    EXPECT_NEAR(*large.grid.analysis.runs[s].observed_factor,
                large.grid.analysis.runs[s].predicted_factor, 1e-3);
}

TEST(Rates, TheObservedFactorsEdges) {
  struct Case {
    std::vector<double> errors;
    std::optional<double> factor;
  };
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
    ASSERT_EQ(factor.has_value(), c.factor.has_value()) << c.errors.size();
    if (factor) {
      EXPECT_DOUBLE_EQ(*factor, *c.factor) << c.errors.size();
    }
  }
}

TEST(ToReach, TheFirstIterationAtEachLevel) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    for (int s = 0; s < 3; ++s) {
      const std::vector<double>& e = a.grid.analysis.runs[s].true_error_history;
      const analysis::ToReach& reached = a.grid.analysis.runs[s].to_reach;
      for (std::size_t level = 0; level < reached.size(); ++level) {
        const std::string name =
            named(g) + " " + kSolverNames[s] + " " + analysis::kAccuracyNames[level];
        const double limit = analysis::kAccuracyLevels[level];
        const auto first = std::find_if(e.begin(), e.end(), [&](double v) { return v <= limit; });
        ASSERT_EQ(reached[level].has_value(), first != e.end()) << name;
        if (!reached[level]) continue;
        const int k = static_cast<int>(first - e.begin()) + 1;
        EXPECT_EQ(reached[level]->iterations, k) << name;
        EXPECT_DOUBLE_EQ(reached[level]->seconds, a.grid.record.runs[s].seconds * k / e.size())
            << name;
      }
    }
  }
}

}  // namespace
