// The report's analysis of a grid: the theory of the model problem against
// formulas and eigenvalues found here independently, the replays' true
// errors against plain double-precision sweeps, the conjugate gradient's
// Ritz values against a Lanczos process of its own, the SOR factor sweep,
// the costs at equal accuracy and the history file.
#include "report/analysis.h"

#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "problem.h"
#include "recorded_grid.h"
#include "report/exact.h"
#include "report/history_csv.h"
#include "report/off_screen.h"
#include "report/recorder.h"
#include "report/replay.h"
#include "scripted_host.h"
#include "solvers/observer.h"

namespace {

using report::GridRecord;

// Counts of nodes, the boundary's included: the unknowns are (nx - 2) by (ny - 2), so 3 by 3 is
// the smallest grid with an unknown, and has just one.
struct Shape {
  int nx, ny;
};
std::string named(Shape g) { return std::to_string(g.nx) + " by " + std::to_string(g.ny); }

// The interior operator of a grid as a dense matrix: 4 on the diagonal, -1
// between neighbouring unknowns, the unknowns numbered row by row.
std::vector<double> dense_interior_operator(Shape g) {
  // The matrix holds n * n doubles, so its size grows with the fourth power of the grid's side: 25
  // by 25 has 529 unknowns and 279,841 entries, 80 by 80 would have 6084 unknowns and some 37
  // million. Callers keep to small grids for this reason.
  const int mx = g.nx - 2, my = g.ny - 2, n = mx * my;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
  auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
  for (int J = 0; J < my; ++J)
    for (int I = 0; I < mx; ++I) {
      const int k = J * mx + I;
      at(k, k) = 4;
      // The four guards drop neighbours on the boundary. Without the two on I, the last unknown of
      // a row would be tied to the first of the next: with mx = 3, unknowns 2 and 3 have adjacent
      // numbers but are not neighbours.
      if (I > 0) at(k, k - 1) = -1;
      if (I < mx - 1) at(k, k + 1) = -1;
      if (J > 0) at(k, k - mx) = -1;
      if (J < my - 1) at(k, k + mx) = -1;
    }
  return a;
}

// The eigenvalues of a dense symmetric matrix of order n, ascending.
std::vector<double> eigenvalues(std::vector<double> a, int n) {
  std::vector<double> w(static_cast<std::size_t>(n));
  // 'N' asks for eigenvalues without vectors and 'U' reads the upper triangle only. The solve
  // overwrites its matrix, which is why a is taken by value. A failure is reported here, but the
  // caller still gets w.
  EXPECT_EQ(LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', n, a.data(), n, w.data()), 0);
  return w;
}

// The least k >= 1 with factor * rate^k <= 5.0E-4, counted.
int least_iterations(double rate, double factor) {
  // Counting by hand avoids the logarithms of a closed formula. With rate 0.5 and factor 1, 0.5^10
  // = 9.8e-4 is too large and 0.5^11 = 4.9e-4 is not, so k is 11. The rate must lie below 1, or
  // the loop would not end.
  int k = 1;
  while (factor * std::pow(rate, k) > 5.0e-4) ++k;
  return k;
}

// 3 by 3 is the degenerate case, its rho zero but for rounding; 17 by 9 and 3 by 80 would show nx
// and ny being treated unevenly.
const Shape kTheoryGrids[] = {{3, 3}, {5, 5}, {10, 10}, {25, 25}, {80, 80}, {17, 9}, {3, 80}};

TEST(Theory, TheFormulasOfTheModelProblem) {
  for (const Shape g : kTheoryGrids) {
    const report::Theory t = report::grid_theory(g.nx, g.ny);
    const std::string name = named(g);
    // The mean of the two directions' cosines, the largest eigenvalue of the Jacobi iteration. For
    // 5 by 5 both are cos(pi/4), so rho is 0.7071 and Gauss-Seidel's rate rho^2 is 0.5.
    const double rho =
        (std::cos(std::numbers::pi / (g.nx - 1)) + std::cos(std::numbers::pi / (g.ny - 1))) / 2;
    EXPECT_DOUBLE_EQ(t.rho_jacobi, rho) << name;
    EXPECT_DOUBLE_EQ(t.rho_gauss_seidel, rho * rho) << name;
    EXPECT_EQ(t.omega, 1.5) << name;
    // The optimal factor is where SOR's two eigenvalues of each mode meet:
    // the smaller root of rho^2 w^2 - 4 w + 4 = 0 (1 when rho is 0).
    const double optimal = rho < 1e-8 ? 1.0 : 2 * (1 - std::sqrt(1 - rho * rho)) / (rho * rho);
    // For 5 by 5, rho^2 = 0.5 gives 4 * (1 - 0.7071) = 1.1716, hence a rate of 0.1716. On 3 by 3
    // the formula would fail: 1 - rho^2 rounds to 1, the numerator to 0, and the result would be 0
    // where the limit is 1.
    EXPECT_NEAR(t.omega_optimal, optimal, 1e-12) << name;
    EXPECT_NEAR(t.rho_sor_optimal, optimal - 1, 1e-12) << name;
    // Below the optimal factor SOR's rate lambda solves (lambda + w - 1)^2 =
    // lambda w^2 rho^2 (the larger root); above it, it is w - 1.
    const double w = 1.5, lambda = t.rho_sor;
    // The grids take both branches: 10 by 10 has an optimal factor of about 1.490, so 1.5 lies
    // just above it and the rate is 0.5; 25 by 25 has about 1.769, so the quadratic applies.
    if (w <= optimal) {
      EXPECT_NEAR((lambda + w - 1) * (lambda + w - 1), lambda * w * w * rho * rho, 1e-12) << name;
      // The quadratic's two roots multiply to (w - 1)^2, so (w - 1)^2 / lambda is the other root.
      // The line before accepts either root; this one tells them apart.
      EXPECT_GE(lambda, std::pow(w - 1, 2) / lambda - 1e-12) << name << ": the larger root";
    } else {
      EXPECT_DOUBLE_EQ(lambda, w - 1) << name;
    }
    EXPECT_NEAR(t.lambda_min,
                4 - 2 * std::cos(std::numbers::pi / (g.nx - 1)) -
                    2 * std::cos(std::numbers::pi / (g.ny - 1)),
                1e-14)
        << name;
    // The eigenvalues lie symmetrically about the diagonal's 4, so the smallest and the largest
    // add up to 8.
    EXPECT_NEAR(t.lambda_max, 8 - t.lambda_min, 1e-14) << name;
    EXPECT_NEAR(t.kappa, (1 + rho) / (1 - rho), 1e-12 * t.kappa) << name;
    // This is (sqrt(kappa) - 1) / (sqrt(kappa) + 1) with kappa = (1 + rho) / (1 - rho), both
    // halves multiplied by sqrt(1 - rho). For 5 by 5 it gives 0.4142.
    const double q =
        (std::sqrt(1 + rho) - std::sqrt(1 - rho)) / (std::sqrt(1 + rho) + std::sqrt(1 - rho));
    EXPECT_NEAR(t.cg_factor, q, 1e-12) << name;
    const report::PredictedIterations& p = t.predicted_iterations;
    EXPECT_EQ(p.gauss_seidel, least_iterations(rho * rho, 1)) << name;
    EXPECT_EQ(p.sor, least_iterations(lambda, 1)) << name;
    EXPECT_EQ(p.sor_optimal, least_iterations(optimal - 1, 1)) << name;
    // The factor 2 comes from the conjugate gradient's classical bound, in which the energy error
    // after k steps is at most 2 q^k times the first.
    EXPECT_EQ(p.hestenes_stiefel, least_iterations(q, 2)) << name;
    for (double value : {t.rho_jacobi, t.rho_sor, t.omega_optimal, t.kappa, t.cg_factor})
      EXPECT_TRUE(std::isfinite(value)) << name;
  }
}

TEST(Theory, TheExtremeEigenvaluesAreTheInteriorOperators) {
  for (const Shape g : kTheoryGrids) {
    if (g.nx * g.ny > 1000) continue;  // the dense solve is for the small grids
    const int n = (g.nx - 2) * (g.ny - 2);
    const std::vector<double> w = eigenvalues(dense_interior_operator(g), n);
    const report::Theory t = report::grid_theory(g.nx, g.ny);
    EXPECT_NEAR(t.lambda_min, w.front(), 1e-12) << named(g);
    EXPECT_NEAR(t.lambda_max, w.back(), 1e-12) << named(g);
  }
}

// A grid recorded as the driver runs it, assessed and analysed as the
// report does, with its system kept: each grid once for all the tests.
struct Analysed {
  // The problem is set up and solved while this machine is the current one. Being the first
  // member, it is also destroyed last, after the problem and the record.
  pc::Machine machine;
  Problem p;
  GridRecord grid;
  explicit Analysed(Shape g) {
    const pc::Machine::Use use(machine);
    p.grid(g.nx, g.ny);
    // Both calls fill in the record, so they come before the move into the member, which leaves
    // finished emptied. The system is only borrowed here; tests that need it later take it from
    // p.band().
    report::Recorder recorder([&](const solvers::BandView& system, GridRecord finished) {
      report::assess(finished, system);
      report::analyse(finished, system);
      grid = std::move(finished);
    });
    // The callback has to fill the grid during this call: the recorder lives no longer than the
    // constructor.
    record_grid(recorder, p);
  }
};
const Analysed& analysed(Shape g) {
  static std::map<std::pair<int, int>, std::unique_ptr<Analysed>> grids;
  // The first request for a shape inserts a null pointer, which the next line replaces through
  // this reference. The grid itself sits on the heap, so references handed out earlier stay good
  // as more shapes are added. Since tests share it, it is handed out const.
  auto& made = grids[{g.nx, g.ny}];
  if (!made) made = std::make_unique<Analysed>(g);
  return *made;
}

// 10 by 10 and 17 by 9 are small enough for dense checks, 80 by 80 is large enough to show
// asymptotic rates, and 3 by 80 is a strip one unknown wide.
const Shape kMeasuredGrids[] = {{10, 10}, {17, 9}, {25, 25}, {80, 80}, {3, 80}};
// Indexed by a run's place in the record and by the Solver value cast to int, so the order has to
// stay the same as both.
const char* const kSolverNames[] = {"Gauss-Seidel", "SOR", "Hestenes-Stiefel"};

// The true error after each sweep of a plain double-precision Gauss-Seidel
// (omega 1) or SOR in the row-by-row order over the unknowns, from x = B/AP.
std::vector<double> plain_true_errors(const Problem& p, const std::vector<double>& exact,
                                      double omega, std::size_t sweeps) {
  const solvers::BandView A = p.band();
  // The copy covers the boundary nodes too. The sweeps below write the unknowns only, so the
  // boundary keeps these values throughout.
  std::vector<double> x(A.B, A.B + A.NXY), errors;
  for (std::size_t n = 0; n < sweeps; ++n) {
    double worst = 0;
    for (int J = 1; J < A.NY - 1; ++J)
      for (int I = 1; I < A.NX - 1; ++I) {
        const int k = J * A.NX + I;
        const double gs = (x[k - 1] + x[k + 1] + x[k - A.NX] + x[k + A.NX]) / 4;
        // Written in place: the left node and the one in the row before already hold this sweep's
        // values, the other two the last sweep's. With omega 1.5, an old value of 0.4 and a mean
        // of 0.6 become 0.9 - 0.2 = 0.7.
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
      const report::RunRecord& run = a.grid.runs[s];
      const report::RunAnalysis& seen = a.grid.analysis.runs[s];
      // Asserted first because a replay that does not match leaves its histories empty, and the
      // calls to back() below would then have nothing to read.
      ASSERT_EQ(seen.replay_matches, true) << name;
      const std::size_t n = run.history.size();
      ASSERT_EQ(seen.true_error_history.size(), n) << name;
      ASSERT_EQ(seen.energy_error_history.size(), n) << name;
      ASSERT_EQ(seen.residual_history.size(), n) << name;
      // Equal, not merely near: the replay must arrive at the recorded solution itself, so the
      // error measured there is the same number.
      EXPECT_EQ(seen.true_error_history.back(), run.max_error) << name;
      EXPECT_EQ(seen.residual_history.back(), run.residual) << name;
      // Gauss-Seidel from this start approaches from below, node by node.
      if (s == 0) {
        for (std::size_t k = 1; k < n; ++k)
          ASSERT_LE(seen.true_error_history[k], seen.true_error_history[k - 1] + 1e-6)
              << name << " " << k;
      }
      // The conjugate gradient has no sweep to compare with. The tolerance of 1e-5 leaves room for
      // the solvers' single precision against the double of the plain sweeps.
      if (s < 2 && (g.nx == 10 || g.nx == 17)) {
        const std::vector<double> plain =
            plain_true_errors(a.p, a.grid.exact, s == 0 ? 1.0 : 1.5, n);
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
  // Collected row by row, so entry (J - 1) * mx + I - 1 belongs to the same unknown as that row of
  // the dense matrix; another order would pair errors with the wrong neighbours.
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
    // In exact arithmetic each step minimises this error over a larger space, so it cannot grow.
    // The relative slack covers rounding while the error is large, the absolute 1e-7 once it has
    // shrunk to rounding's level.
    for (std::size_t k = 1; k < energy.size(); ++k)
      ASSERT_LE(energy[k], energy[k - 1] * (1 + 1e-6) + 1e-7) << named(g) << " " << k;
    if (g.nx * g.ny <= 1000) {
      EXPECT_NEAR(energy.back(), energy_norm(g, a.grid.solutions[2], a.grid.exact), 1e-12)
          << named(g);
    }
  }
}

TEST(Replay, ADifferentEndIsSaidAndNoHistoryKept) {
  const Analysed& a = analysed({10, 10});
  const report::RunRecord& run = a.grid.runs[1];
  std::vector<float> solution = a.grid.solutions[1];
  // The unchanged solution has to match first; otherwise the mismatches below would prove nothing.
  EXPECT_TRUE(report::replay(a.p.band(), run, solution, a.grid.exact).matches);
  // Node 45 of a 10 by 10 grid is row 4, column 5, an unknown. It moves to the next float, the
  // smallest change there is, so a comparison with any tolerance would miss it.
  solution[45] = std::nextafter(solution[45], 2.0f);
  const report::Replay other = report::replay(a.p.band(), run, solution, a.grid.exact);
  EXPECT_FALSE(other.matches);
  EXPECT_TRUE(other.true_error.empty() && other.energy_error.empty() && other.residual.empty());
  // Here the solution is right and only the count of measures is one too many, so the length of
  // the history must be compared as well.
  report::RunRecord longer = run;
  longer.history.push_back(run.history.back());
  EXPECT_FALSE(report::replay(a.p.band(), longer, a.grid.solutions[1], a.grid.exact).matches);
}

// The error measures a run tells, as the recorder hears them.
struct Measures : solvers::Observer {
  std::vector<float> history;
  void run_starting(solvers::Solver, int) override {}
  // The only event kept: the sequence of measures is what a replay is compared with, and the break
  // itself is read from IFAIL.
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
  // Each row ties a solver to the method that runs it, the array it leaves its solution in, and
  // the IFAIL it sets when a key breaks it off: 2 for the sweeps, 4 for the conjugate gradient.
  const Run runs[] = {
      {solvers::Solver::kGaussSeidel, &Problem::gs, &solvers::NodeArrays::XGS, 2},
      {solvers::Solver::kSor, &Problem::sor, &solvers::NodeArrays::XSOR, 2},
      {solvers::Solver::kHestenesStiefel, &Problem::hs, &solvers::NodeArrays::XHSV, 4}};
  for (const Run& r : runs)
    for (const int poll : {1, 2, 6}) {  // the key is seen at this poll
      ScriptedHost host;
      host.on_poll = [&](pc::Machine& m, int at) {
        if (at == poll) m.type_key(' ');
      };
      pc::Machine machine(host);
      const pc::Machine::Use use(machine);
      Problem p;
      p.grid(10, 10);
      Measures measures;
      {
        // The inner scope ends the observing as soon as the solver returns, so that nothing done
        // afterwards can add to the measures.
        const solvers::Observing observing(&measures);
        (p.*r.solve)();
      }
      const std::string name = std::string(kSolverNames[static_cast<int>(r.solver)]) +
                               " broken at poll " + std::to_string(poll);
      // Makes sure that the key did break the run; a run that converged first would not test a
      // partial replay.
      ASSERT_EQ(p.IFAIL, r.broken) << name;
      report::RunRecord timed;
      timed.solver = r.solver, timed.ifail = p.IFAIL, timed.history = measures.history;
      // Cut to NXY values, one for each node of this grid, whatever the length of the solver's
      // array.
      const std::vector<float> solution((p.a.*r.x).begin(), (p.a.*r.x).begin() + p.NXY);
      const report::Replay seen =
          report::replay(p.band(), timed, solution, report::solve_exactly(p.band()).x);
      EXPECT_TRUE(seen.matches) << name;
      // The break is seen before that iteration's measure, so a key at poll 6 leaves five measures
      // and one at poll 1 leaves none: an empty history still has to match.
      EXPECT_EQ(seen.true_error.size(), static_cast<std::size_t>(poll - 1)) << name;
      EXPECT_EQ(host.polls, poll) << name << ": the replay polls its own machine";
    }
}

// The Lanczos process on the interior operator from the conjugate
// gradient's first residual, in double with full reorthogonalisation: the
// extreme eigenvalues of each T_k by a dense solve.
std::vector<std::pair<double, double>> lanczos_extremes(const Problem& p, int steps) {
  const solvers::BandView A = p.band();
  std::vector<int> unknowns;
  std::vector<bool> is_unknown(static_cast<std::size_t>(A.NXY), false);
  for (int J = 1; J < A.NY - 1; ++J)
    for (int I = 1; I < A.NX - 1; ++I) {
      unknowns.push_back(J * A.NX + I);
      is_unknown[J * A.NX + I] = true;
    }
  const std::size_t n = unknowns.size();
  auto apply = [&](const std::vector<double>& v) {  // the interior operator on the unknowns
    // The boundary entries stay zero, so unknowns beside the boundary need no case of their own:
    // the missing neighbours add nothing to the stencil.
    std::vector<double> full(static_cast<std::size_t>(A.NXY), 0.0), out(n);
    for (std::size_t i = 0; i < n; ++i) full[unknowns[i]] = v[i];
    for (std::size_t i = 0; i < n; ++i) {
      const int k = unknowns[i];
      out[i] = 4 * full[k] - full[k - 1] - full[k + 1] - full[k - A.NX] - full[k + A.NX];
    }
    return out;
  };
  // r0 = B - A x0 with x0 = B/AP: on the unknowns, the sum of boundary neighbours.
  std::vector<double> r(n);
  // Unknowns with no boundary neighbour keep a residual of 0, while one in a corner sums two
  // boundary values.
  for (std::size_t i = 0; i < n; ++i) {
    const int k = unknowns[i];
    for (int m : {k - 1, k + 1, k - A.NX, k + A.NX})
      if (!is_unknown[m]) r[i] += A.B[m];
  }
  auto dot = [](const std::vector<double>& u, const std::vector<double>& v) {
    double sum = 0;
    for (std::size_t i = 0; i < u.size(); ++i) sum += u[i] * v[i];
    return sum;
  };
  std::vector<std::vector<double>> q;
  std::vector<double> alpha, beta;
  std::vector<std::pair<double, double>> extremes;
  double norm = std::sqrt(dot(r, r));
  // A norm of practically zero means that the space is exhausted: dividing by it would be
  // meaningless, so the result may hold fewer steps than were asked for.
  for (int k = 0; k < steps && norm > 1e-300; ++k) {
    for (double& v : r) v /= norm;
    q.push_back(r);
    std::vector<double> w = apply(q.back());
    alpha.push_back(dot(w, q.back()));
    // Removing every earlier vector also removes the alpha and beta terms of the usual three-term
    // recurrence, so these are not subtracted separately. The second pass takes out what rounding
    // left behind in the first.
    for (int pass = 0; pass < 2; ++pass)
      for (const std::vector<double>& u : q) {
        const double c = dot(w, u);
        for (std::size_t i = 0; i < n; ++i) w[i] -= c * u[i];
      }
    const int order = k + 1;
    std::vector<double> t(static_cast<std::size_t>(order) * order, 0.0);
    // Builds the tridiagonal T_k with alpha on the diagonal and beta beside it. At this point beta
    // has one entry fewer than alpha, since this step's norm is added only afterwards: order 3
    // uses alpha[0] to alpha[2], beta[0] and beta[1].
    for (int i = 0; i < order; ++i) {
      t[i * order + i] = alpha[i];
      if (i + 1 < order) t[i * order + i + 1] = t[(i + 1) * order + i] = beta[i];
    }
    const std::vector<double> values = eigenvalues(t, order);
    extremes.emplace_back(values.front(), values.back());
    norm = std::sqrt(dot(w, w));
    // This norm couples the step to the next one, and the same number scales r into the next basis
    // vector at the top of the loop.
    beta.push_back(norm);
    r = w;
  }
  return extremes;
}

TEST(Spectrum, TheRitzValuesApproachTheExtremeEigenvaluesFromInside) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const report::RunAnalysis& cg = a.grid.analysis.runs[2];
    const report::Theory& t = a.grid.analysis.theory;
    const std::string name = named(g);
    const std::size_t steps = cg.alpha.size();
    ASSERT_EQ(cg.beta.size(), steps) << name;
    ASSERT_EQ(steps + 1, a.grid.runs[2].history.size()) << name << ": one step less than measures";
    ASSERT_EQ(cg.ritz_min.size(), steps) << name;
    ASSERT_EQ(cg.ritz_max.size(), steps) << name;
    for (std::size_t k = 0; k < steps; ++k) {
      // Ritz values lie within the operator's spectrum. The relative slack is there because alpha
      // and beta come from a single-precision run.
      ASSERT_GE(cg.ritz_min[k], t.lambda_min * (1 - 1e-5)) << name << " " << k;
      ASSERT_LE(cg.ritz_max[k], t.lambda_max * (1 + 1e-5)) << name << " " << k;
      if (k == 0) continue;  // each T_k holds T_(k-1): its extremes only widen
      ASSERT_LE(cg.ritz_min[k], cg.ritz_min[k - 1] + 1e-12) << name << " " << k;
      ASSERT_GE(cg.ritz_max[k], cg.ritz_max[k - 1] - 1e-12) << name << " " << k;
    }
    // Strictly less, so a run of a single step would fail here, its first and last values being
    // the same.
    EXPECT_LT(cg.ritz_min.back() - t.lambda_min, cg.ritz_min.front() - t.lambda_min) << name;
    EXPECT_LT(t.lambda_max - cg.ritz_max.back(), t.lambda_max - cg.ritz_max.front()) << name;
    ASSERT_TRUE(cg.kappa_estimate.has_value()) << name;
    EXPECT_DOUBLE_EQ(*cg.kappa_estimate, cg.ritz_max.back() / cg.ritz_min.back()) << name;
    // Shorter runs may stop before their Ritz values get near both ends of the spectrum, so the
    // estimate is held to within a factor of 2 only from 10 steps on.
    if (steps >= 10) {
      EXPECT_GT(*cg.kappa_estimate, t.kappa / 2) << name;
      EXPECT_LT(*cg.kappa_estimate, t.kappa * 2) << name;
    }
    // The matrix made of ALPHA and BETA is the Lanczos matrix: its extremes
    // are those of the Lanczos process itself, while single precision keeps
    // the two close.
    const auto expected = lanczos_extremes(a.p, static_cast<int>(std::min<std::size_t>(steps, 12)));
    // Bounded by what the Lanczos process returned, which can be fewer than the 12 steps asked for
    // at the most.
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(cg.ritz_min[k], expected[k].first, 1e-5 * expected[k].first) << name << " " << k;
      EXPECT_NEAR(cg.ritz_max[k], expected[k].second, 1e-5 * expected[k].second)
          << name << " " << k;
    }
  }
}

TEST(OmegaSweep, TheBestFactorMeasured) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const std::vector<report::SweepRun>& sweep = a.grid.analysis.omega_sweep;
    const std::string name = named(g);
    // Twenty factors from 1.00 to 1.95 in steps of 0.05, then the grid's optimal factor, rounded
    // to float, as the last entry.
    ASSERT_EQ(sweep.size(), 21u) << name;
    for (int i = 0; i < 20; ++i)
      EXPECT_NEAR(sweep[i].omega, 1.0 + 0.05 * i, 1e-6) << name << " " << i;
    EXPECT_EQ(sweep[20].omega, static_cast<float>(a.grid.analysis.theory.omega_optimal)) << name;
    // Entry 10 is 1 + 10 * 0.05 = 1.5, the factor of the recorded SOR run. The sweep must
    // therefore repeat that run's count, IFAIL and error exactly.
    const report::SweepRun& at_15 = sweep[10];
    ASSERT_EQ(at_15.omega, 1.5f) << name;
    const report::RunRecord& timed = a.grid.runs[1];
    EXPECT_EQ(at_15.iterations, static_cast<int>(timed.history.size())) << name;
    EXPECT_EQ(at_15.ifail, timed.ifail) << name;
    EXPECT_EQ(at_15.max_error, timed.max_error) << name;
    // Leaves 25 by 25 and 80 by 80. On 10 by 10 the optimal factor, about 1.490, is so close to
    // 1.5 that fewer iterations could not be expected.
    if (g.nx != g.ny || g.nx < 25) continue;
    // On a tie the first entry wins, that is the smaller factor of the ladder. The tolerance of
    // 0.1 below is two of its steps.
    const report::SweepRun& best = *std::min_element(
        sweep.begin(), sweep.end(), [](auto& l, auto& r) { return l.iterations < r.iterations; });
    EXPECT_NEAR(best.omega, a.grid.analysis.theory.omega_optimal, 0.1) << name;
    EXPECT_LT(best.iterations, at_15.iterations) << name;
  }
}

TEST(Rates, PredictedAndObservedFactors) {
  for (const Shape g : kMeasuredGrids) {
    const Analysed& a = analysed(g);
    const report::Theory& t = a.grid.analysis.theory;
    // In the order of the runs. SOR's entry is its rate at the factor 1.5 in use, not at the
    // optimal one.
    const double predicted[] = {t.rho_gauss_seidel, t.rho_sor, t.cg_factor};
    for (int s = 0; s < 3; ++s) {
      const report::RunAnalysis& run = a.grid.analysis.runs[s];
      const std::vector<double>& e = run.true_error_history;
      EXPECT_EQ(run.predicted_factor, predicted[s]) << named(g) << " " << kSolverNames[s];
      // The observed factor is the geometric mean over the last quarter of the run, one step at
      // the least: 8 errors give m = 2, 3 give m = 1. A single error would put n - 1 - m below
      // zero, but it has no factor, so the assertion stops the test first.
      const std::size_t n = e.size(), m = std::max<std::size_t>(1, n / 4);
      ASSERT_TRUE(run.observed_factor.has_value()) << named(g) << " " << kSolverNames[s];
      EXPECT_DOUBLE_EQ(*run.observed_factor, std::pow(e[n - 1] / e[n - 1 - m], 1.0 / m))
          << named(g) << " " << kSolverNames[s];
    }
  }
  // Gauss-Seidel and SOR end at their asymptotic rates on the 80 by 80 grid.
  const Analysed& large = analysed({80, 80});
  // The conjugate gradient is left out: its predicted factor comes from a bound, not from a rate
  // that the run settles to.
  for (int s = 0; s < 2; ++s)
    EXPECT_NEAR(*large.grid.analysis.runs[s].observed_factor,
                large.grid.analysis.runs[s].predicted_factor, 1e-3);
}

TEST(Rates, TheObservedFactorsEdges) {
  struct Case {
    std::vector<double> errors;
    std::optional<double> factor;
  };
  // No ratio can be formed from fewer than two errors, nor from 0 / 0. In the last case the early
  // drop from 1 to 0.1 must not count, because only the last two steps do.
  const Case cases[] = {
      {{}, std::nullopt},
      {{0.5}, std::nullopt},
      {{0.5, 0.25}, 0.5},
      {{0, 0}, std::nullopt},
      {{1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125}, 0.5},  // m = 2
      {{1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.001}, 0.1},                     // (0.001/0.1)^(1/2)
  };
  for (const Case& c : cases) {
    const std::optional<double> factor = report::observed_factor(c.errors);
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
      const report::ToReach& reached = a.grid.analysis.runs[s].to_reach;
      for (std::size_t level = 0; level < reached.size(); ++level) {
        const std::string name =
            named(g) + " " + kSolverNames[s] + " " + report::kAccuracyNames[level];
        const double limit = report::kAccuracyLevels[level];
        const auto first = std::find_if(e.begin(), e.end(), [&](double v) { return v <= limit; });
        ASSERT_EQ(reached[level].has_value(), first != e.end()) << name;
        if (!reached[level]) continue;
        // Iterations count from 1: a level already met by the first entry is reached at iteration
        // 1, not 0.
        const int k = static_cast<int>(first - e.begin()) + 1;
        EXPECT_EQ(reached[level]->iterations, k) << name;
        // The run's time is shared evenly among its iterations: level reached at 10 of 40 in a run
        // of 2 seconds costs 0.5 seconds.
        EXPECT_DOUBLE_EQ(reached[level]->seconds, a.grid.runs[s].seconds * k / e.size()) << name;
      }
    }
  }
}

std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  // getline yields no cell after a final comma, so "1,2," would give two cells instead of three.
  // Rows end that way once the last solver's run is over, and the count of 7 depends on this extra
  // cell.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// from_chars reads a point as the decimal mark in any locale. The whole cell has to be used up, so
// "1.5x" throws, and so does an empty cell.
template <typename Value>
Value parsed(const std::string& cell) {
  Value value{};
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (error != std::errc() || end != cell.data() + cell.size()) throw std::invalid_argument(cell);
  return value;
}

TEST(HistoryFile, OneRowAnIterationOfTheLongestRunWhateverTheLocale) {
  // A locale that writes decimal commas, where the machine has one.
  const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (comma) std::locale::global(std::locale("de_DE.UTF-8"));
  const Analysed& a = analysed({25, 25});
  const std::string csv = report::history_csv(a.grid);
  // Both locales are put back before the first assertion, so that a failure cannot leave decimal
  // commas to the tests that follow.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  std::istringstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line,
            "iteration,gauss_seidel_errn,gauss_seidel_true_error,sor_errn,sor_true_error,"
            "hestenes_stiefel_errn,hestenes_stiefel_true_error");
  std::size_t rows = 0;
  for (; std::getline(in, line); ++rows) {
    const std::vector<std::string> cells = cells_of(line);
    // A decimal comma would split a number into two cells, so the count alone gives it away.
    ASSERT_EQ(cells.size(), 7u) << line << (comma ? " (in a locale of decimal commas)" : "");
    EXPECT_EQ(parsed<int>(cells[0]), static_cast<int>(rows + 1)) << line;
    for (int s = 0; s < 3; ++s) {
      const std::vector<float>& errn = a.grid.runs[s].history;
      const std::vector<double>& truth = a.grid.analysis.runs[s].true_error_history;
      // Column 0 is the iteration and each solver has a pair after it: for s = 2 these are columns
      // 5 and 6.
      const std::string &measure = cells[1 + 2 * s], &error = cells[2 + 2 * s];
      if (rows >= errn.size()) {
        EXPECT_TRUE(measure.empty() && error.empty()) << line;
        continue;
      }
      // Comparing bits asks that the text bring back the very float, the sign of a zero included,
      // which == would let pass.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed<float>(measure)),
                std::bit_cast<std::uint32_t>(errn[rows]))
          << line;
      EXPECT_EQ(parsed<double>(error), truth[rows]) << line;
    }
  }
  std::size_t longest = 0;
  for (const report::RunRecord& run : a.grid.runs) longest = std::max(longest, run.history.size());
  EXPECT_EQ(rows, longest);
}

// The screen and keyboard of the session's machine, as the analysis finds
// them: it must never reach them.
struct CountingHost : pc::Host {
  int polls = 0, touches = 0;
  // Counts the call and then does what the plain host does, so that watching the session does not
  // change how it runs.
  void fetch_keys(pc::Machine& machine, bool wait) override {
    ++polls;
    pc::Host::fetch_keys(machine, wait);
  }
  void touched(pc::Machine&) override { ++touches; }
};

TEST(OffScreen, TheAnalysisNeverTouchesTheSessionsMachineOrObserver) {
  CountingHost host;
  pc::Machine session(host);
  const pc::Machine::Use use(session);
  Problem p;
  p.grid(20, 12);
  GridRecord grid;
  // Unlike Analysed, this callback stops after the assessment, so that the analysis can run by
  // itself below, between two readings of the counts.
  report::Recorder recorder([&](const solvers::BandView& system, GridRecord finished) {
    report::assess(finished, system);
    grid = std::move(finished);
  });
  record_grid(recorder, p);
  const solvers::Observing observing(&recorder);
  // Read after the recording, whose own polls and screen output would otherwise be counted against
  // the analysis.
  const int polls = host.polls, touches = host.touches;
  const std::string screen = session.row_text(session.shown_cursor().row);
  report::analyse(grid, p.band());
  EXPECT_EQ(host.polls, polls);
  EXPECT_EQ(host.touches, touches);
  EXPECT_EQ(session.row_text(session.shown_cursor().row), screen);
  EXPECT_EQ(&pc::Machine::current(), &session);
  EXPECT_EQ(solvers::observer(), &recorder);
  // Shows that the replays did take place; an analysis that did nothing would pass the checks
  // above.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(grid.analysis.runs[s].replay_matches, true) << s;
}

TEST(OffScreen, EveryTaskRunsOnceAndAFailureComesBack) {
  std::vector<int> runs(40, 0);
  std::vector<std::function<void()>> tasks;
  // Each task has a counter to itself, so plain ints do. The references require that runs keep its
  // size while the tasks exist.
  for (int& count : runs) tasks.emplace_back([&count] { ++count; });
  report::run_side_by_side(tasks);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 40);
  tasks.emplace_back([] { throw std::runtime_error("task failed"); });
  EXPECT_THROW(report::run_side_by_side(tasks), std::runtime_error);
  // The counts go from 1 to 2 although one task threw: the failure is passed on only after all the
  // other tasks have run.
  EXPECT_EQ(std::count(runs.begin(), runs.end(), 2), 40);
}

// A task that runs tasks side by side itself, while the threads are busy
// with the call it belongs to: its tasks run, each once.
TEST(OffScreen, TasksSideBySideFromATask) {
  std::vector<std::atomic<int>> runs(8 * 8);
  std::vector<std::function<void()>> outer;
  for (int o = 0; o < 8; ++o)
    outer.emplace_back([&, o] {
      std::vector<std::function<void()>> inner;
      for (int i = 0; i < 8; ++i) inner.emplace_back([&, o, i] { ++runs[8 * o + i]; });
      // The inner tasks refer to locals of this outer task, so the call may return only when they
      // are done. If waiting callers merely blocked, outer tasks holding all the threads would
      // leave none for the inner ones.
      report::run_side_by_side(inner);
    });
  report::run_side_by_side(outer);
  for (std::size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(runs[r], 1) << r;
}

}  // namespace
