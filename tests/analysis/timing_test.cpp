// Timings: the median of the repeats with their spread, ties by
// overlapping spreads, and a grid's counts costed at its runs' time per
// iteration.
#include "analysis/timing.h"

#include <gtest/gtest.h>

#include "analysed_grid.h"

namespace {

TEST(Timing, TheMedianOfTheRepeatsAndItsSpread) {
  int calls = 0;
  const analysis::Timing t = analysis::timed([&] { ++calls; });
  EXPECT_EQ(calls, analysis::kTimingRepeats);
  EXPECT_EQ(t.repeats, analysis::kTimingRepeats);
  EXPECT_LE(t.min, t.median);
  EXPECT_LE(t.median, t.max);
  // Read as median, min, max and repeats: the spreads 1 to 3 and 3 to 6 share only their end point
  // 3, and that is a tie. With the first ending at 2.5 there is a gap, and no tie.
  EXPECT_TRUE(analysis::tied({2, 1, 3, 5}, {4, 3, 6, 5}));
  EXPECT_FALSE(analysis::tied({2, 1, 2.5, 5}, {4, 3, 6, 5}));
}

TEST(Timing, EveryCountCostedAtItsRunsTimePerIteration) {
  // A grid made for this test alone, since time_alone writes its timings into it.
  Analysed a({17, 9});
  analysis::time_alone(a.grid, a.p.band());
  const analysis::Analysis& found = a.grid.analysis;
  for (const analysis::DirectSolve& solve : found.direct) EXPECT_GT(solve.seconds, 0) << solve.method;
  EXPECT_EQ(found.exact_seconds, found.direct[found.exact_best].seconds);
  for (int s = 0; s < 3; ++s) {
    const analysis::RunAnalysis& run = found.runs[s];
    ASSERT_TRUE(run.timing.has_value()) << s;
    // Seconds per iteration of this solver's run; a count k found anywhere for the same solver
    // must cost k times this.
    const double each = run.timing->median / a.grid.record.runs[s].iterations;
    for (const auto& reach : run.to_reach)
      if (reach) {
        EXPECT_DOUBLE_EQ(reach->seconds, each * reach->iterations) << s;
      }
    ASSERT_TRUE(run.to_true_reduction.has_value()) << s;
    EXPECT_DOUBLE_EQ(run.to_true_reduction->seconds, each * run.to_true_reduction->iterations);
    // The sweep over omega is SOR's, so only run 1's time per iteration prices it, whatever the
    // factor.
    if (s != 1) continue;
    for (const analysis::SweepRun& sweep : found.omega_sweep)
      EXPECT_DOUBLE_EQ(sweep.seconds, each * sweep.iterations) << sweep.omega;
  }
}

}  // namespace
