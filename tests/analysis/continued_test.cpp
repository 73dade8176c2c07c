// Runs continued past their stop: their counts of iterations to each true
// error and to the stopping factor's fall against a double-precision model
// of the problem worked out here, their first iterations those of the
// timed run, and a conjugate gradient whose history is another run's.
#include "analysis/continued.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "reference.h"

namespace {

const Shape kGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 3}, {3, 80}, {40, 12}};
const char* const kSolverNames[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};

// The reference's count for a solver's run to `level`.
int reference_count(const Reference& ref, int s, double level) {
  const int cap = 4 * ref.g.nx * ref.g.ny;
  if (s == 2) return ref.cg_steps_to(level, cap);
  return ref.sweeps_to(s == 0 ? 1.0 : solvers::kOmega, level, cap);
}

TEST(Continued, CountsAgainstDoublePrecision) {
  for (const Shape g : kGrids) {
    const Analysed& a = analysed(g);
    const Reference ref(g);
    EXPECT_NEAR(a.grid.analysis.runs[0].continued.start_error, ref.start_error(), 1e-12) << named(g);
    for (int s = 0; s < 3; ++s) {
      const analysis::RunAnalysis& run = a.grid.analysis.runs[s];
      const std::string name = named(g) + " " + kSolverNames[s];
      ASSERT_TRUE(run.to_true_reduction.has_value()) << name;
      const int fall = reference_count(ref, s, solvers::kStoppingFactor * ref.start_error());
      EXPECT_TRUE(within_two_percent(run.to_true_reduction->iterations, fall))
          << name << ": " << run.to_true_reduction->iterations << " against " << fall;
      for (std::size_t level = 0; level < run.to_reach.size(); ++level) {
        ASSERT_TRUE(run.to_reach[level].has_value()) << name << " " << level;
        const int expected = reference_count(ref, s, analysis::kAccuracyLevels[level]);
        EXPECT_TRUE(within_two_percent(run.to_reach[level]->iterations, expected))
            << name << " " << analysis::kAccuracyNames[level] << ": "
            << run.to_reach[level]->iterations << " against " << expected;
      }
      EXPECT_EQ(run.continued.end, analysis::ContinuedEnd::kReached) << name;
      EXPECT_LE(run.continued.true_error.size(),
                static_cast<std::size_t>(analysis::continued_cap(g.nx * g.ny)))
          << name;
    }
  }
}

// The continued errors begin with the replay's: Gauss-Seidel's and SOR's
// after each sweep, the conjugate gradient's after each step (its replay's
// first error is the start's).
TEST(Continued, ItsFirstIterationsAreTheTimedRuns) {
  for (const Shape g : kGrids) {
    const Analysed& a = analysed(g);
    for (int s = 0; s < 3; ++s) {
      const analysis::RunAnalysis& run = a.grid.analysis.runs[s];
      const std::vector<double>& replayed = run.true_error_history;
      const std::vector<double>& continued = run.continued.true_error;
      const std::size_t shift = s == 2 ? 1 : 0;
      ASSERT_GE(continued.size() + shift, replayed.size()) << named(g) << " " << s;
      for (std::size_t k = shift; k < replayed.size(); ++k)
        ASSERT_EQ(continued[k - shift], replayed[k]) << named(g) << " " << s << " " << k;
      if (s == 2) {
        EXPECT_EQ(run.continued.start_error, replayed[0]) << named(g);
      }
      for (std::size_t level = 0; level < run.to_reach.size(); ++level) {
        if (!run.to_reach[level]) continue;
        EXPECT_EQ(run.to_reach[level]->beyond_stop,
                  run.to_reach[level]->iterations > static_cast<int>(replayed.size() - shift))
            << named(g) << " " << s << " " << level;
      }
    }
  }
}

TEST(Continued, AnotherRunsHistoryIsRefused) {
  const Analysed& a = analysed({10, 10});
  const record::GridRecord& r = a.grid.record;
  std::vector<float> history = r.histories[2];
  EXPECT_FALSE(analysis::continue_conjugate_gradient(a.p.band(), r.runs[2], history,
                                                     r.solutions[2], a.grid.analysis.exact)
                   .true_error.empty());
  history[3] = std::nextafter(history[3], 1.0f);
  EXPECT_TRUE(analysis::continue_conjugate_gradient(a.p.band(), r.runs[2], history,
                                                    r.solutions[2], a.grid.analysis.exact)
                  .true_error.empty());
  std::vector<float> solution = r.solutions[2];
  solution[45] = std::nextafter(solution[45], 2.0f);
  EXPECT_TRUE(analysis::continue_conjugate_gradient(a.p.band(), r.runs[2], r.histories[2],
                                                    solution, a.grid.analysis.exact)
                  .true_error.empty());
}

// A goal below what single precision can reach: the error stops falling,
// and the run ends by the stall rule before the cap.
TEST(Continued, AnErrorThatStopsFallingEndsTheRun) {
  const Analysed& a = analysed({25, 25});
  const record::GridRecord& r = a.grid.record;
  const analysis::Continued run =
      analysis::continue_sweeps(a.p.band(), solvers::Solver::kSor, solvers::kOmega, r.solutions[1],
                                a.grid.analysis.runs[1].true_error_history, a.grid.analysis.exact, 0);
  EXPECT_EQ(run.end, analysis::ContinuedEnd::kStalled);
  EXPECT_LT(run.true_error.size(), static_cast<std::size_t>(analysis::continued_cap(625)));
  EXPECT_GT(run.true_error.back(), 0);
  EXPECT_LT(run.true_error.back(), 1e-5);
}

// One quantity predicted and measured on 80 by 80: Gauss-Seidel's and
// SOR's true error falls to the stopping factor of its start within 5 % of
// the theory's count; at the optimal factor between rho^k's count and the
// Jordan block's k rho^(k-1); the conjugate gradient's under its bound.
TEST(Continued, ThePredictionOfTheSameQuantity) {
  const Analysed& a = analysed({80, 80});
  const analysis::Theory& t = a.grid.analysis.theory;
  const analysis::RunAnalysis* runs = a.grid.analysis.runs;
  const int predicted[] = {t.predicted_iterations.gauss_seidel, t.predicted_iterations.sor};
  for (int s = 0; s < 2; ++s) {
    const int measured = runs[s].to_true_reduction->iterations;
    EXPECT_LE(std::abs(measured - predicted[s]), 0.05 * predicted[s])
        << kSolverNames[s] << ": " << measured << " against " << predicted[s];
  }
  const int optimal = a.grid.analysis.omega_optimal_run->to_true_reduction->iterations;
  EXPECT_GE(optimal, t.predicted_iterations.sor_optimal);
  EXPECT_LE(optimal, t.predicted_iterations.sor_optimal_jordan);
  EXPECT_LT(runs[2].to_true_reduction->iterations, t.predicted_iterations.hestenes_stiefel);
}

}  // namespace
