// The direct solves against a dense Cholesky of the interior system worked
// out here, on square and long thin grids, and the sine transform refusing
// a system that is not the model problem's.
#include "analysis/direct.h"

#include <gtest/gtest.h>

#include "analysed_grid.h"
#include "analysis/exact.h"
#include "reference.h"

namespace {

TEST(Direct, EachMethodSolvesTheInteriorSystem) {
  for (const Shape g : {Shape{10, 10}, Shape{17, 9}, Shape{80, 3}, Shape{3, 80}, Shape{3, 3}}) {
    pc::Machine machine;
    const pc::Machine::Use use(machine);
    Problem p;
    p.grid(g.nx, g.ny);
    const Reference ref(g);
    for (const analysis::DirectMethod& method : analysis::direct_methods()) {
      const std::vector<double> x = method.solve(p.band());
      ASSERT_EQ(x.size(), static_cast<std::size_t>(g.nx * g.ny)) << named(g) << method.method;
      for (int J = 1; J < g.ny - 1; ++J)
        for (int I = 1; I < g.nx - 1; ++I)
          ASSERT_NEAR(x[J * g.nx + I], ref.exact[(J - 1) * (g.nx - 2) + I - 1], 1e-13)
              << named(g) << " " << method.method << " " << I << "," << J;
      for (int k = 0; k < g.nx * g.ny; ++k) {
        const int I = k % g.nx, J = k / g.nx;
        if (I == 0 || J == 0 || I == g.nx - 1 || J == g.ny - 1) {
          ASSERT_EQ(x[k], p.a.B[k]) << named(g) << " boundary " << k;
        }
      }
      EXPECT_LT(analysis::residual(p.band(), x.data()), 1e-13) << named(g) << method.method;
    }
    const analysis::ExactSolution exact = analysis::solve_exactly(p.band());
    ASSERT_EQ(exact.direct.size(), 2u) << named(g);
    for (const analysis::DirectSolve& solve : exact.direct)
      EXPECT_LE(exact.direct[exact.best].residual, solve.residual) << named(g);
  }
}

TEST(Direct, TheSineTransformOnlyForTheModelProblem) {
  pc::Machine machine;
  const pc::Machine::Use use(machine);
  Problem p;
  p.grid(10, 10);
  p.a.AE[55] = -0.5f;
  EXPECT_TRUE(analysis::sine_transform_solve(p.band()).empty());
  EXPECT_FALSE(analysis::band_cholesky(p.band()).empty());
  p.a.AP[55] = -4.0f;  // no longer positive definite
  EXPECT_TRUE(analysis::band_cholesky(p.band()).empty());
}

}  // namespace
