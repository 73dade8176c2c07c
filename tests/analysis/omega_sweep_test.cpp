// The SOR factor sweep: its factors, its run at the timed run's factor,
// and its best run near the theory's optimum.
#include "analysis/omega_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysed_grid.h"

namespace {

const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}};

TEST(OmegaSweep, TheBestFactorMeasured) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const std::vector<analysis::SweepRun>& sweep = a.grid.analysis.omega_sweep;
    const std::string name = named(g);
    ASSERT_EQ(sweep.size(), 21u) << name;
    for (int i = 0; i < 20; ++i)
      EXPECT_NEAR(sweep[i].omega, 1.0 + 0.05 * i, 1e-6) << name << " " << i;
    EXPECT_EQ(sweep[20].omega, static_cast<float>(a.grid.analysis.theory.omega_optimal)) << name;
    const analysis::SweepRun& at_15 = sweep[10];
    ASSERT_EQ(at_15.omega, 1.5f) << name;
    const record::RunRecord& timed = a.grid.record.runs[1];
    EXPECT_EQ(at_15.iterations, static_cast<int>(timed.iterations)) << name;
    EXPECT_EQ(at_15.ifail, timed.ifail) << name;
    EXPECT_EQ(at_15.max_error, a.grid.analysis.runs[1].max_error) << name;
    if (g.nx != g.ny || g.nx < 25) continue;
    const analysis::SweepRun& best = *std::min_element(
        sweep.begin(), sweep.end(), [](auto& l, auto& r) { return l.iterations < r.iterations; });
    EXPECT_NEAR(best.omega, a.grid.analysis.theory.omega_optimal, 0.1) << name;
    EXPECT_LT(best.iterations, at_15.iterations) << name;
  }
}

}  // namespace
