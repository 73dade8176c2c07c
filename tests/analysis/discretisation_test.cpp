// The continuous solution and x*'s distance from it, against a solve of
// the same problem on a grid eight times finer (a fast Poisson solve by
// sine transforms of its own), against the problem's symmetries, and on
// the grid's own boundary.
#include "analysis/discretisation.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "problem.h"

namespace {

using std::numbers::pi;

struct Shape {
  int nx, ny;
};
std::string named(Shape g) { return std::to_string(g.nx) + " by " + std::to_string(g.ny); }

struct Solved : Problem {
  pc::Machine machine;
  std::vector<double> exact, u;
  explicit Solved(Shape g) {
    const pc::Machine::Use use(machine);
    grid(g.nx, g.ny);
    exact = analysis::solve_exactly(band()).x;
    u = analysis::continuous_solution(band());
  }
};

// The five-point Laplace equation on the rectangle of an nx by ny grid
// with nodes `refined` times as close, its sides at the grid's values
// (first row and column 1, last row and column 0), solved directly in its
// eigenvectors: sin transforms by FFTW's RODFT00 in both directions around
// a division by the eigenvalues. Returns the fine solution at the grid's
// interior nodes (0 on its boundary).
std::vector<double> fine_solution(Shape g, int refined) {
  const int cols = refined * (g.nx - 1) - 1, rows = refined * (g.ny - 1) - 1;
  std::vector<double> b(std::size_t(cols) * rows, 0.0);
  for (int r = 0; r < rows; ++r) b[std::size_t(r) * cols] += 1;  // the first column's 1
  for (int c = 0; c < cols; ++c) b[c] += 1;                      // the first row's 1
  fftw_plan plan =
      fftw_plan_r2r_2d(rows, cols, b.data(), b.data(), FFTW_RODFT00, FFTW_RODFT00, FFTW_ESTIMATE);
  fftw_execute(plan);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      b[std::size_t(r) * cols + c] /=
          4 - 2 * std::cos(pi * (c + 1) / (cols + 1)) - 2 * std::cos(pi * (r + 1) / (rows + 1));
  fftw_execute(plan);
  fftw_destroy_plan(plan);
  const double scale = 4.0 * (cols + 1) * (rows + 1);  // RODFT00 twice, unnormalised
  std::vector<double> at(std::size_t(g.nx) * g.ny, 0.0);
  for (int J = 2; J < g.ny; ++J)
    for (int I = 2; I < g.nx; ++I)
      at[std::size_t(J - 1) * g.nx + I - 1] =
          b[std::size_t(refined * (J - 1) - 1) * cols + refined * (I - 1) - 1] / scale;
  return at;
}

TEST(Discretisation, AgreesWithAFineGridSolve) {
  // The 80 by 80 grid's figures as the issue that asked for them gives
  // them, and two long thin grids.
  struct Case {
    Shape g;
    double max, interior_max, rms;  // 0: not given
  };
  const Case kCases[] = {{{80, 80}, 0.0072, 3.1e-5, 2.7e-4},
                         {{80, 3}, 0, 0, 0},
                         {{3, 80}, 0, 0, 0},
                         {{25, 12}, 0, 0, 0}};
  for (const Case& c : kCases) {
    const Solved s(c.g);
    const analysis::Discretisation d = analysis::discretisation(s.exact, s.u, c.g.nx, c.g.ny);
    const std::vector<double> fine = fine_solution(c.g, 8);
    double max = 0, interior_max = 0, squares = 0;
    for (int J = 2; J < c.g.ny; ++J)
      for (int I = 2; I < c.g.nx; ++I) {
        const std::size_t k = std::size_t(J - 1) * c.g.nx + I - 1;
        const double e = std::fabs(s.exact[k] - fine[k]);
        max = std::max(max, e), squares += e * e;
        const int from_x = std::min(I - 1, c.g.nx - I), from_y = std::min(J - 1, c.g.ny - J);
        if (4 * from_x >= c.g.nx - 1 && 4 * from_y >= c.g.ny - 1)
          interior_max = std::max(interior_max, e);
        // The series against the fine solve at each node, to within what
        // the finer grid's own error leaves.
        EXPECT_NEAR(s.u[k], fine[k], 0.05 * d.max) << named(c.g) << " node " << I << "," << J;
      }
    const double rms = std::sqrt(squares / ((c.g.nx - 2.0) * (c.g.ny - 2.0)));
    EXPECT_NEAR(d.max, max, 0.05 * max) << named(c.g);
    EXPECT_NEAR(d.interior_max, interior_max, 0.05 * interior_max) << named(c.g);
    EXPECT_NEAR(d.rms, rms, 0.05 * rms) << named(c.g);
    if (c.max > 0) {
      EXPECT_NEAR(d.max, c.max, 0.05 * c.max);
      EXPECT_NEAR(d.interior_max, c.interior_max, 0.05 * c.interior_max);
      EXPECT_NEAR(d.rms, c.rms, 0.05 * c.rms);
    }
    // Largest within a few nodes of a corner where a side at 1 meets a side at 0.
    const bool by_corner =
        (d.at_I >= c.g.nx - 3 && d.at_J <= 4) || (d.at_I <= 4 && d.at_J >= c.g.ny - 3);
    EXPECT_TRUE(by_corner) << named(c.g) << " at " << d.at_I << "," << d.at_J;
  }
}

TEST(Discretisation, KeepsTheProblemsSymmetries) {
  // Turned half round about its centre, a grid's sides at 1 change places
  // with those at 0: u(P) + u(P') = 1, as for x*; a square is also its own
  // mirror in its diagonal.
  for (const Shape g : {Shape{80, 80}, Shape{80, 3}, Shape{3, 80}, Shape{7, 12}, Shape{3, 3}}) {
    const Solved s(g);
    for (int J = 2; J < g.ny; ++J)
      for (int I = 2; I < g.nx; ++I) {
        const std::size_t k = std::size_t(J - 1) * g.nx + I - 1;
        const std::size_t turned = std::size_t(g.ny - J) * g.nx + (g.nx - I);
        EXPECT_NEAR(s.u[k] + s.u[turned], 1.0, 1e-14) << named(g) << " node " << I << "," << J;
        EXPECT_GT(s.u[k], 0) << named(g);
        EXPECT_LT(s.u[k], 1) << named(g);
        if (g.nx == g.ny) {
          EXPECT_NEAR(s.u[k], s.u[std::size_t(I - 1) * g.nx + J - 1], 1e-14) << named(g);
        }
      }
  }
  // The 3 by 3 grid's one unknown is the centre, where both are 1/2.
  const Solved three({3, 3});
  EXPECT_NEAR(three.u[4], 0.5, 1e-15);
  const analysis::Discretisation d = analysis::discretisation(three.exact, three.u, 3, 3);
  EXPECT_LT(d.max, 1e-15);
  EXPECT_EQ(d.at_I, 2);
  EXPECT_EQ(d.at_J, 2);
}

TEST(Discretisation, TakesTheGridsOwnBoundary) {
  const Solved s({10, 6});
  for (int k = 0; k < 60; ++k) {
    const int I = k % 10 + 1, J = k / 10 + 1;
    if (I == 1 || I == 10 || J == 1 || J == 6) {
      EXPECT_EQ(s.u[k], s.a.B[k]) << "node " << I << "," << J;  // the corners the column's
    }
  }
}

}  // namespace
