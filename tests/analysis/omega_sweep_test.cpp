// The SOR factor sweep: its factors (the theory's optimum not among them),
// its run at the timed run's factor, its true-error counts against a
// double-precision model worked out here, and its best factors as ranges.
#include "analysis/omega_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysed_grid.h"
#include "reference.h"

namespace {

// Holds the SOR factor sweep of an analysed grid to the rest of that grid's analysis and to counts
// worked out apart from it. Each test fetches a grid through analysed(), takes its omega_sweep and
// checks it run by run. The first two tests walk the shapes listed here; the last takes three
// small ones, where Reference supplies the counts. Factors are floats on a grid of hundredths,
// with the theory's optimum kept in a run of its own.
const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}, {80, 3}};

TEST(OmegaSweep, ItsFactorsAndItsRunAtTheTimedOne) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const std::vector<analysis::SweepRun>& sweep = a.grid.analysis.omega_sweep;
    const std::string name = named(g);
    ASSERT_TRUE(std::ranges::is_sorted(sweep, {}, &analysis::SweepRun::omega)) << name;
    std::vector<long> hundredths;
    for (const analysis::SweepRun& run : sweep) {
      // Rounded, not truncated, because a float factor can lie just below its hundredth: 1.15f
      // times 100 is 114.999998, which truncation would turn into 114.
      const long h = std::lround(run.omega * 100.0);
      EXPECT_FLOAT_EQ(run.omega, static_cast<float>(h / 100.0)) << name;
      hundredths.push_back(h);
    }
    // The first runs step by 0.05 from 1.00 to 1.95, twenty factors; 2.00 is left out.
    for (long h = 100; h < 200; h += 5)
      EXPECT_NE(std::ranges::find(hundredths, h), hundredths.end()) << name << " " << h;
    ASSERT_TRUE(a.grid.analysis.omega_best_measured && a.grid.analysis.omega_best_stopping_test)
        << name;
    // The refinements lie within 0.04 of the first runs' bests, by the
    // true error and by the stopping test.
    const analysis::SweepRun *coarse_true = nullptr, *coarse_stop = nullptr;
    // Finds the best first runs again by keeping only multiples of 0.05. The sweep is sorted, so
    // the strict comparison keeps the smallest factor when counts tie. A run counts for the
    // stopping test only if it converged, with ifail 0.
    for (const analysis::SweepRun& run : sweep) {
      if (std::lround(run.omega * 100.0) % 5 != 0) continue;
      if (!coarse_true ||
          run.to_true_reduction->iterations < coarse_true->to_true_reduction->iterations)
        coarse_true = &run;
      if (run.ifail == 0 && (!coarse_stop || run.iterations < coarse_stop->iterations))
        coarse_stop = &run;
    }
    ASSERT_TRUE(coarse_true && coarse_stop) << name;
    for (long h : hundredths) {
      // What is left are refinements. Around a best of 1.70 they may run from 1.66 to 1.74.
      if (h % 5 == 0) continue;
      EXPECT_TRUE(std::abs(h - std::lround(coarse_true->omega * 100.0)) <= 4 ||
                  std::abs(h - std::lround(coarse_stop->omega * 100.0)) <= 4)
          << name << " " << h;
    }
    // Narrowed to float first, since the sweep holds floats and the comparisons below are exact.
    const float optimal = static_cast<float>(a.grid.analysis.theory.omega_optimal);
    EXPECT_EQ(std::ranges::find(sweep, optimal, &analysis::SweepRun::omega), sweep.end()) << name;
    ASSERT_TRUE(a.grid.analysis.omega_optimal_run.has_value()) << name;
    EXPECT_EQ(a.grid.analysis.omega_optimal_run->omega, optimal) << name;
    const auto at_15 = std::ranges::find(sweep, 1.5f, &analysis::SweepRun::omega);
    ASSERT_NE(at_15, sweep.end()) << name;
    const record::RunRecord& timed = a.grid.record.runs[1];
    // Run 1 is the timed SOR run. The sweep must repeat it exactly at 1.5, so neither the counts
    // nor the largest error get a tolerance.
    EXPECT_EQ(at_15->iterations, static_cast<int>(timed.iterations)) << name;
    EXPECT_EQ(at_15->ifail, timed.ifail) << name;
    EXPECT_EQ(at_15->max_error, a.grid.analysis.runs[1].max_error) << name;
    EXPECT_EQ(at_15->to_true_reduction->iterations,
              a.grid.analysis.runs[1].to_true_reduction->iterations)
        << name;
  }
}

// The least counts, by the true error and by the stopping test, with every
// factor of that count inside the range and none outside it.
TEST(OmegaSweep, TheBestFactorsAsRanges) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const std::vector<analysis::SweepRun>& sweep = a.grid.analysis.omega_sweep;
    const std::string name = named(g);
    // Starts above any real count, so the first run that qualifies replaces it.
    int fewest_true = 1 << 30, fewest_stop = 1 << 30;
    for (const analysis::SweepRun& run : sweep) {
      ASSERT_TRUE(run.to_true_reduction.has_value()) << name << " " << run.omega;
      fewest_true = std::min(fewest_true, run.to_true_reduction->iterations);
      if (run.ifail == 0) fewest_stop = std::min(fewest_stop, run.iterations);
    }
    const analysis::OmegaRange& best = *a.grid.analysis.omega_best_measured;
    const analysis::OmegaRange& best_stop = *a.grid.analysis.omega_best_stopping_test;
    EXPECT_EQ(best.iterations, fewest_true) << name;
    EXPECT_EQ(best_stop.iterations, fewest_stop) << name;
    // With counts 40, 38, 38, 41 at 1.70 to 1.73, the range must reach from 1.71 or below to 1.72
    // or above.
    for (const analysis::SweepRun& run : sweep) {
      if (run.to_true_reduction->iterations == fewest_true) {
        EXPECT_GE(run.omega, best.omega_low) << name;
        EXPECT_LE(run.omega, best.omega_high) << name;
      }
      if (run.ifail == 0 && run.iterations == fewest_stop) {
        EXPECT_GE(run.omega, best_stop.omega_low) << name;
        EXPECT_LE(run.omega, best_stop.omega_high) << name;
      }
    }
    // Only 25 by 25 and 80 by 80 go on to the comparison with the theory's optimum.
    if (g.nx != g.ny || g.nx < 25) continue;
    EXPECT_NEAR(best.omega_low, a.grid.analysis.theory.omega_optimal, 0.03) << name;
  }
}

TEST(OmegaSweep, TrueErrorCountsAgainstDoublePrecision) {
  for (const Shape g : {Shape{10, 10}, Shape{17, 9}, Shape{80, 3}}) {
    const Analysed& a = analysed(g);
    const Reference ref(g);
    for (const analysis::SweepRun& run : a.grid.analysis.omega_sweep) {
      // The target is the stopping factor times the error at the start. Rounding can move the
      // sweep that first reaches it, so the counts are compared within a tolerance.
      const int expected =
          ref.sweeps_to(run.omega, solvers::kStoppingFactor * ref.start_error(), 4 * g.nx * g.ny);
      EXPECT_TRUE(within_two_percent(run.to_true_reduction->iterations, expected))
          << named(g) << " " << run.omega << ": " << run.to_true_reduction->iterations
          << " against " << expected;
    }
  }
}

}  // namespace
