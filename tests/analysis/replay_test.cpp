// The replays of a grid's runs: their true errors against plain
// double-precision sweeps, the conjugate gradient's energy error against a
// dense product, a replay that does not end as the run did, and a run
// broken off replayed as far as it went.
#include "analysis/replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysed_grid.h"
#include "interior_operator.h"
#include "scripted_host.h"
#include "solvers/observer.h"

namespace {

// Checks replays of the three solvers against calculations that share no code with them, and
// against the recorded runs they must repeat. Finished runs come from analysed(), whose histories,
// solutions and analyses are indexed alike by solver. Broken runs are made here: a scripted key
// stops a solver while an observer gathers its error measures, and both go to replay(). A replay
// counts as matching only if it ends with the same solution and the same measures.
const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}};
// Indexed by run number and, in the last test, by the value of solvers::Solver, so the order must
// suit both.
const char* const kSolverNames[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};

// The true error after each sweep of a plain double-precision Gauss-Seidel
// (omega 1) or SOR in the row-by-row order over the unknowns, from x = B/AP.
std::vector<double> plain_true_errors(const Problem& p, const std::vector<double>& exact,
                                      double omega, std::size_t sweeps) {
  const solvers::BandView A = p.band();
  // Copying B gives B/AP with no division: a boundary row just fixes its node to B, and B is zero
  // inside. The sweeps never write the boundary.
  std::vector<double> x(A.B, A.B + A.NXY), errors;
  for (std::size_t n = 0; n < sweeps; ++n) {
    double worst = 0;
    for (int J = 1; J < A.NY - 1; ++J)
      for (int I = 1; I < A.NX - 1; ++I) {
        const int k = J * A.NX + I;
        // Updated in place: the left and upper neighbours already hold this sweep's values, the
        // right and lower ones the last sweep's. On a 3 by 3 grid the centre becomes (1 + 0 + 1 +
        // 0) / 4 = 0.5, or 0.75 with omega 1.5.
        const double gs = (x[k - 1] + x[k + 1] + x[k - A.NX] + x[k + A.NX]) / 4;
        x[k] = omega * gs + (1 - omega) * x[k];
      }
    for (int J = 1; J < A.NY - 1; ++J)
      for (int I = 1; I < A.NX - 1; ++I)
        worst = std::max(worst, std::fabs(x[J * A.NX + I] - exact[J * A.NX + I]));
    errors.push_back(worst);
  }
  return errors;
}

TEST(Replay, TheTrueErrorOfEveryIteration) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    for (int s = 0; s < 3; ++s) {
      const std::string name = named(g) + " " + kSolverNames[s];
      const analysis::RunAnalysis& seen = a.grid.analysis.runs[s];
      ASSERT_EQ(seen.replay_matches, true) << name;
      const std::size_t n = a.grid.record.histories[s].size();
      ASSERT_EQ(seen.true_error_history.size(), n) << name;
      ASSERT_EQ(seen.energy_error_history.size(), n) << name;
      ASSERT_EQ(seen.residual_history.size(), n) << name;
      // The last measure belongs to the final x, for the conjugate gradient too, as it measures
      // before its step and stops on a measure. Hence exact equality.
      EXPECT_EQ(seen.true_error_history.back(), seen.max_error) << name;
      EXPECT_EQ(seen.residual_history.back(), seen.residual) << name;
      // Gauss-Seidel from this start approaches from below, node by node.
      if (s == 0) {
        // Starting from zero inside, the values climb towards x*, so the largest error cannot grow
        // beyond rounding. SOR can overshoot and is not held to this.
        for (std::size_t k = 1; k < n; ++k)
          ASSERT_LE(seen.true_error_history[k], seen.true_error_history[k - 1] + 1e-6)
              << name << " " << k;
      }
      // The plain sweeps model only Gauss-Seidel and SOR, and are compared on the two smallest
      // grids.
      if (s < 2 && (g.nx == 10 || g.nx == 17)) {
        const std::vector<double> plain =
            plain_true_errors(a.p, a.grid.analysis.exact, s == 0 ? 1.0 : 1.5, n);
        for (std::size_t k = 0; k < n; ++k)
          ASSERT_NEAR(seen.true_error_history[k], plain[k], 1e-5) << name << " " << k;
      }
    }
  }
}

// sqrt(e' A e) over the unknowns, A the interior operator, e = x - x*.
double energy_norm(Shape g, const std::vector<float>& x, const std::vector<double>& exact) {
  const int mx = g.nx - 2, my = g.ny - 2;
  std::vector<double> e;
  // Unknowns are taken row by row, leaving out the boundary; the dense matrix must number them the
  // same way.
  for (int J = 1; J <= my; ++J)
    for (int I = 1; I <= mx; ++I) e.push_back(x[J * g.nx + I] - exact[J * g.nx + I]);
  const std::vector<double> a = dense_interior_operator(g);
  const std::size_t n = e.size();
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) sum += e[i] * a[i * n + j] * e[j];
  return std::sqrt(sum);
}

TEST(Replay, TheConjugateGradientsEnergyErrorNeverRises) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const std::vector<double>& energy = a.grid.analysis.runs[2].energy_error_history;
    ASSERT_FALSE(energy.empty()) << named(g);
    // Each conjugate gradient step minimises the energy norm over a growing space, so this error
    // falls even where the largest node error rises. The slack covers rounding.
    for (std::size_t k = 1; k < energy.size(); ++k)
      ASSERT_LE(energy[k], energy[k - 1] * (1 + 1e-6) + 1e-7) << named(g) << " " << k;
    // Leaves out 80 by 80 alone: its 6084 unknowns would need a dense matrix of 37 million
    // entries.
    if (g.nx * g.ny <= 1000) {
      EXPECT_NEAR(energy.back(), energy_norm(g, a.grid.record.solutions[2], a.grid.analysis.exact),
                  1e-12)
          << named(g);
    }
  }
}

TEST(Replay, ADifferentEndIsSaidAndNoHistoryKept) {
  const Analysed& a = analysed({10, 10});
  const record::RunRecord& run = a.grid.record.runs[1];
  const std::vector<float>& history = a.grid.record.histories[1];
  const std::vector<double>& exact = a.grid.analysis.exact;
  std::vector<float> solution = a.grid.record.solutions[1];
  EXPECT_TRUE(analysis::replay(a.p.band(), run, history, solution, exact).matches);
  // Moves one interior node, row 5 and column 6, by a single float step: the smallest change must
  // already break the match.
  solution[45] = std::nextafter(solution[45], 2.0f);
  const analysis::Replay other = analysis::replay(a.p.band(), run, history, solution, exact);
  EXPECT_FALSE(other.matches);
  EXPECT_TRUE(other.true_error.empty() && other.energy_error.empty() && other.residual.empty());
  std::vector<float> longer = history;
  // Here the solution is right and only the number of measures is wrong, one too many.
  longer.push_back(history.back());
  EXPECT_FALSE(
      analysis::replay(a.p.band(), run, longer, a.grid.record.solutions[1], exact).matches);
}

// The error measures a run tells, as the recorder hears them.
struct Measures : solvers::Observer {
  // Filled in the order the solver tells its measures, the order in which replay() compares them.
  std::vector<float> history;
  void run_starting(solvers::Solver, int) override {}
  void error_measured(float ERRN) override { history.push_back(ERRN); }
  void run_ended(int, float, float, float, float) override {}
  void grid_ended(const solvers::BandView&, const float*, const float*, const float*) override {}
};

TEST(Replay, ARunBrokenOffIsReplayedAsFarAsItWent) {
  struct Run {
    solvers::Solver solver;
    void (Problem::*solve)();
    std::vector<float> solvers::NodeArrays::*x;
    int broken;  // its IFAIL for a break
  };
  // A break is reported as IFAIL 2 by the two sweeping solvers and as 4 by the conjugate gradient.
  const Run runs[] = {
      {solvers::Solver::kGaussSeidel, &Problem::gs, &solvers::NodeArrays::XGS, 2},
      {solvers::Solver::kSor, &Problem::sor, &solvers::NodeArrays::XSOR, 2},
      {solvers::Solver::kHestenesStiefel, &Problem::hs, &solvers::NodeArrays::XHSV, 4}};
  for (const Run& r : runs)
    for (const int poll : {1, 2, 6}) {  // the key is seen at this poll
      ScriptedHost host;
      // The key arrives during the chosen poll and not before, which fixes the iteration where the
      // solver stops.
      host.on_poll = [&](pc::Machine& m, int at) {
        if (at == poll) m.type_key(' ');
      };
      pc::Machine machine(host);
      const pc::Machine::Use use(machine);
      Problem p;
      p.grid(10, 10);
      Measures measures;
      {
        // The observer is removed at the closing brace, so nothing in the replay below can add to
        // the history it is being compared with.
        const solvers::Observing observing(&measures);
        (p.*r.solve)();
      }
      const std::string name = std::string(kSolverNames[static_cast<int>(r.solver)]) +
                               " broken at poll " + std::to_string(poll);
      ASSERT_EQ(p.IFAIL, r.broken) << name;
      record::RunRecord timed;
      // The replay learns from this ifail that the run was broken off; the other fields keep their
      // defaults.
      timed.solver = r.solver, timed.ifail = p.IFAIL;
      const std::vector<float> solution((p.a.*r.x).begin(), (p.a.*r.x).begin() + p.NXY);
      const analysis::Replay seen = analysis::replay(p.band(), timed, measures.history, solution,
                                                     analysis::solve_exactly(p.band()).x);
      EXPECT_TRUE(seen.matches) << name;
      // The solver polls before it measures, so a break at poll 1 leaves no measures and one at
      // poll 6 leaves five. An empty history must still match.
      EXPECT_EQ(seen.true_error.size(), static_cast<std::size_t>(poll - 1)) << name;
      EXPECT_EQ(host.polls, poll) << name << ": the replay polls its own machine";
    }
}

}  // namespace
