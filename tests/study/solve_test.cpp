// The study's solves on one process, checked against computations of this
// test's own in double precision: the exact solution against LAPACK's
// band Cholesky of the interior system, the true-error counts of
// Gauss-Seidel, SOR 1.5 and CG on 80x80 against plain loops over the grid,
// the multigrid's coarsenings on sides odd and even, and a run cut short.
#include <gtest/gtest.h>
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "study/methods.h"
#include "study/multigrid.h"
#include "study/problem.h"
#include "study/progress.h"
#include "study/results.h"
#include "study/run.h"

namespace {

using study::Grid;

// The program's grid in double: x over all nx by ny nodes, node (i, j) at
// j*nx + i counted from 0, the boundary's values in place (1 on the first
// row and column, 0 on the last ones, a corner taking its column's) and
// every interior node 0: the program's start B/AP.
struct PlainGrid {
  int nx, ny;
  std::vector<double> x;
  PlainGrid(int nx_, int ny_) : nx(nx_), ny(ny_), x(static_cast<std::size_t>(nx_ * ny_), 0.0) {
    for (int i = 0; i < nx; ++i) x[i] = 1;                                   // first row
    for (int j = 0; j < ny; ++j) x[j * nx] = 1, x[j * nx + nx - 1] = 0;      // the columns
  }
  double& at(int i, int j) { return x[j * nx + i]; }
};

// x* at the interior nodes, from the interior system 4x - (neighbours) =
// (boundary neighbours), by LAPACK's band Cholesky (bandwidth the row).
std::vector<double> band_cholesky(int nx, int ny) {
  const int mx = nx - 2, my = ny - 2, n = mx * my, kd = mx;
  std::vector<double> band(static_cast<std::size_t>((kd + 1) * n), 0.0), b(n, 0.0);
  // Upper band storage, column major: A(r, c) at band[(kd + r - c) + c (kd + 1)].
  for (int c = 0; c < n; ++c) {
    band[kd + c * (kd + 1)] = 4;
    if (c % mx != 0) band[kd - 1 + c * (kd + 1)] = -1;  // A(c-1, c)
    if (c >= mx) band[0 + c * (kd + 1)] = -1;           // A(c-mx, c)
    b[c] = (c % mx == 0 ? 1 : 0) + (c < mx ? 1 : 0);
  }
  EXPECT_EQ(LAPACKE_dpbsv(LAPACK_COL_MAJOR, 'U', n, kd, 1, band.data(), kd + 1, b.data(), n), 0);
  return b;
}

double interior_error(PlainGrid& g, const std::vector<double>& exact) {
  double worst = 0;
  for (int j = 1; j < g.ny - 1; ++j)
    for (int i = 1; i < g.nx - 1; ++i)
      worst = std::max(worst, std::fabs(g.at(i, j) - exact[(j - 1) * (g.nx - 2) + i - 1]));
  return worst;
}

// Sweeps of SOR with factor omega (1: Gauss-Seidel), row by row as the
// program's interior pass, until the true error falls to the stopping
// factor of its start.
int sor_sweeps(int nx, int ny, double omega, const std::vector<double>& exact) {
  PlainGrid g(nx, ny);
  const double target = study::kStoppingFactor * interior_error(g, exact);
  for (int sweeps = 1;; ++sweeps) {
    for (int j = 1; j < ny - 1; ++j)
      for (int i = 1; i < nx - 1; ++i) {
        const double gs = (g.at(i, j - 1) + g.at(i, j + 1) + g.at(i + 1, j) + g.at(i - 1, j)) / 4;
        g.at(i, j) = omega * gs + (1 - omega) * g.at(i, j);
      }
    if (interior_error(g, exact) <= target) return sweeps;
  }
}

// Steps of the conjugate gradient on the interior system from 0.
int cg_steps(int nx, int ny, const std::vector<double>& exact) {
  const int mx = nx - 2, my = ny - 2, n = mx * my;
  auto apply = [&](const std::vector<double>& v, std::vector<double>& out) {
    for (int k = 0; k < n; ++k) {
      const int i = k % mx, j = k / mx;
      double s = 4 * v[k];
      if (i > 0) s -= v[k - 1];
      if (i < mx - 1) s -= v[k + 1];
      if (j > 0) s -= v[k - mx];
      if (j < my - 1) s -= v[k + mx];
      out[k] = s;
    }
  };
  std::vector<double> x(n, 0.0), r(n), p(n), ap(n);
  for (int k = 0; k < n; ++k) r[k] = (k % mx == 0 ? 1 : 0) + (k < mx ? 1 : 0);
  p = r;
  auto dot = [&](const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0;
    for (int k = 0; k < n; ++k) s += a[k] * b[k];
    return s;
  };
  auto error = [&] {
    double worst = 0;
    for (int k = 0; k < n; ++k) worst = std::max(worst, std::fabs(x[k] - exact[k]));
    return worst;
  };
  const double target = study::kStoppingFactor * error();
  double rr = dot(r, r);
  for (int steps = 1;; ++steps) {
    apply(p, ap);
    const double alpha = rr / dot(p, ap);
    for (int k = 0; k < n; ++k) x[k] += alpha * p[k], r[k] -= alpha * ap[k];
    if (error() <= target) return steps;
    const double rr_next = dot(r, r);
    for (int k = 0; k < n; ++k) p[k] = r[k] + rr_next / rr * p[k];
    rr = rr_next;
  }
}

study::RunResult run(study::Family family, const study::Problem& problem, double budget = 60) {
  study::Progress quiet(false);
  const auto method = *std::ranges::find(study::all_methods(), family, &study::Method::family);
  return study::run_method(method, problem, {1, study::Scaling::sizes, budget}, quiet);
}

const study::ProcessGrid kOneProcess{1, 1};

TEST(StudySolve, ExactSolutionAgreesWithABandCholesky) {
  for (const Grid grid : {Grid{13, 9}, Grid{3, 40}, Grid{80, 80}}) {
    SCOPED_TRACE(study::name(grid));
    const study::Problem problem(grid, kOneProcess);
    const std::vector<double> reference = band_cholesky(static_cast<int>(grid.nx), static_cast<int>(grid.ny));
    const PetscScalar* x;
    ASSERT_EQ(VecGetArrayRead(problem.exact(), &x), 0);
    double worst = 0, largest = 0;
    for (std::size_t k = 0; k < reference.size(); ++k) {
      worst = std::max(worst, std::fabs(x[k] - reference[k]));
      largest = std::max(largest, std::fabs(reference[k]));
    }
    ASSERT_EQ(VecRestoreArrayRead(problem.exact(), &x), 0);
    EXPECT_LT(worst, 1e-12);
    EXPECT_DOUBLE_EQ(problem.start_error(), largest);
    EXPECT_LT(problem.exact_residual(), 1e-13);
  }
}

// The study's counts against the plain loops' on the program's largest
// grid: the same iterations in the same arithmetic, to rounding.
TEST(StudySolve, TrueErrorCountsAgreeOn80x80) {
  const Grid grid{80, 80};
  const study::Problem problem(grid, kOneProcess);
  const std::vector<double> exact = band_cholesky(80, 80);
  struct Case {
    study::Family family;
    int expected;
  };
  const Case cases[] = {
      {study::Family::gauss_seidel, sor_sweeps(80, 80, 1.0, exact)},
      {study::Family::sor, sor_sweeps(80, 80, 1.5, exact)},
      {study::Family::cg, cg_steps(80, 80, exact)},
  };
  for (const Case& c : cases) {
    const study::RunResult result = run(c.family, problem);
    SCOPED_TRACE(result.method);
    ASSERT_TRUE(result.true_error.iterations);
    EXPECT_NEAR(static_cast<double>(*result.true_error.iterations), c.expected, 0.02 * c.expected);
    EXPECT_FALSE(result.capped);
    EXPECT_LE(result.final_residual, study::kResidualTarget);
    ASSERT_TRUE(result.residual.iterations);
    EXPECT_GE(*result.residual.iterations, *result.true_error.iterations);
  }
}

TEST(StudySolve, MultigridCoarsensEverySide) {
  // A layout of three process columns and two rows, by hand: the coarse
  // parts keep the odd nodes of each part, and every node has one index.
  const study::LevelLayout fine{11, 6, {3, 4, 4}, {2, 4}};
  const auto coarse = study::coarser_level(fine);
  ASSERT_TRUE(coarse);
  EXPECT_EQ(coarse->mx, 5);
  EXPECT_EQ(coarse->my, 3);
  EXPECT_EQ(coarse->column_nodes, (std::vector<PetscInt>{1, 2, 2}));  // 1 | 3 5 | 7 9
  EXPECT_EQ(coarse->row_nodes, (std::vector<PetscInt>{1, 2}));        // 1 | 3 5
  std::vector<int> seen(static_cast<std::size_t>(fine.mx * fine.my), 0);
  for (PetscInt j = 0; j < fine.my; ++j)
    for (PetscInt i = 0; i < fine.mx; ++i) ++seen.at(static_cast<std::size_t>(fine.index(i, j)));
  EXPECT_EQ(std::ranges::count(seen, 1), fine.mx * fine.my);
  // Node (3, 2) is the first of the part of column 1, row 1, which comes
  // after the parts 3*2, 4*2, 4*2 of the first row and 3*4 of its own row.
  EXPECT_EQ(fine.index(3, 2), 22 + 12);
  EXPECT_EQ(fine.index(4, 3), 22 + 12 + 4 + 1);
  EXPECT_FALSE(study::coarser_level({2, 1, {2}, {1}}));

  // The multigrid's conjugate gradient reaches both targets in a few
  // iterations, sides odd and even, square and thin.
  for (const Grid grid : {Grid{80, 80}, Grid{81, 81}, Grid{66, 3}, Grid{4, 90}}) {
    SCOPED_TRACE(study::name(grid));
    const study::Problem problem(grid, kOneProcess);
    const study::RunResult result = run(study::Family::cg_mg, problem);
    ASSERT_TRUE(result.residual.iterations);
    EXPECT_LE(*result.residual.iterations, 12);
  }
}

TEST(StudySolve, ARunCutShortSaysSoAndExtrapolates) {
  const study::Problem problem({320, 320}, kOneProcess);
  // Gauss-Seidel needs some 75,000 sweeps here; a twentieth of a second is
  // far from enough on any machine.
  const study::RunResult result = run(study::Family::gauss_seidel, problem, 0.05);
  EXPECT_TRUE(result.capped);
  EXPECT_GE(result.iterations_made, 2);
  EXPECT_FALSE(result.true_error.iterations);
  EXPECT_FALSE(result.true_error.seconds);
  ASSERT_TRUE(result.true_error.extrapolated_iterations);
  EXPECT_GT(*result.true_error.extrapolated_iterations, result.iterations_made);
  ASSERT_TRUE(result.true_error.extrapolated_seconds);
  EXPECT_GT(*result.true_error.extrapolated_seconds, 0);
  ASSERT_TRUE(result.observed_factor);
  EXPECT_LT(*result.observed_factor, 1);
}

}  // namespace

// PETSc and MPI for the whole test program, on this one process; the
// build's listing of the tests needs neither.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  int petsc_argc = 1;
  if (PetscInitialize(&petsc_argc, &argv, nullptr, nullptr) != 0) return 1;
  const int status = RUN_ALL_TESTS();
  return PetscFinalize() != 0 ? 1 : status;
}
