// The theory of the model problem against formulas and eigenvalues found
// here independently.
#include "analysis/theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "interior_operator.h"

namespace {

// The least k >= 1 with factor * rate^k <= 5.0E-4, counted.
int least_iterations(double rate, double factor) {
  int k = 1;
  while (factor * std::pow(rate, k) > 5.0e-4) ++k;
  return k;
}

const Shape kTheoryGrids[] = {{3, 3}, {5, 5}, {10, 10}, {25, 25}, {80, 80}, {17, 9}, {3, 80}};

TEST(Theory, TheFormulasOfTheModelProblem) {
  for (const Shape g : kTheoryGrids) {
    const analysis::Theory t = analysis::grid_theory(g.nx, g.ny);
    const std::string name = named(g);
    const double rho =
        (std::cos(std::numbers::pi / (g.nx - 1)) + std::cos(std::numbers::pi / (g.ny - 1))) / 2;
    EXPECT_DOUBLE_EQ(t.rho_jacobi, rho) << name;
    EXPECT_DOUBLE_EQ(t.rho_gauss_seidel, rho * rho) << name;
    EXPECT_EQ(t.omega, 1.5) << name;
    // The optimal factor is where SOR's two eigenvalues of each mode meet:
    // the smaller root of rho^2 w^2 - 4 w + 4 = 0 (1 when rho is 0).
    const double optimal = rho < 1e-8 ? 1.0 : 2 * (1 - std::sqrt(1 - rho * rho)) / (rho * rho);
    EXPECT_NEAR(t.omega_optimal, optimal, 1e-12) << name;
    EXPECT_NEAR(t.rho_sor_optimal, optimal - 1, 1e-12) << name;
    // Below the optimal factor SOR's rate lambda solves (lambda + w - 1)^2 =
    // lambda w^2 rho^2 (the larger root); above it, it is w - 1.
    const double w = 1.5, lambda = t.rho_sor;
    if (w <= optimal) {
      EXPECT_NEAR((lambda + w - 1) * (lambda + w - 1), lambda * w * w * rho * rho, 1e-12) << name;
      EXPECT_GE(lambda, std::pow(w - 1, 2) / lambda - 1e-12) << name << ": the larger root";
    } else {
      EXPECT_DOUBLE_EQ(lambda, w - 1) << name;
    }
    EXPECT_NEAR(t.lambda_min,
                4 - 2 * std::cos(std::numbers::pi / (g.nx - 1)) -
                    2 * std::cos(std::numbers::pi / (g.ny - 1)),
                1e-14)
        << name;
    EXPECT_NEAR(t.lambda_max, 8 - t.lambda_min, 1e-14) << name;
    EXPECT_NEAR(t.kappa, (1 + rho) / (1 - rho), 1e-12 * t.kappa) << name;
    const double q =
        (std::sqrt(1 + rho) - std::sqrt(1 - rho)) / (std::sqrt(1 + rho) + std::sqrt(1 - rho));
    EXPECT_NEAR(t.cg_factor, q, 1e-12) << name;
    const analysis::PredictedIterations& p = t.predicted_iterations;
    EXPECT_EQ(p.gauss_seidel, least_iterations(rho * rho, 1)) << name;
    EXPECT_EQ(p.sor, least_iterations(lambda, 1)) << name;
    EXPECT_EQ(p.sor_optimal, least_iterations(optimal - 1, 1)) << name;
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
    const analysis::Theory t = analysis::grid_theory(g.nx, g.ny);
    EXPECT_NEAR(t.lambda_min, w.front(), 1e-12) << named(g);
    EXPECT_NEAR(t.lambda_max, w.back(), 1e-12) << named(g);
  }
}

// The Jordan block's count: the first k with k rho^(k-1) at or below the
// stopping factor, rho the optimal factor's rate, counted here.
TEST(Theory, TheJordanBlocksCountAtTheOptimalFactor) {
  for (const auto& [nx, ny] : {std::pair{80, 80}, {25, 25}, {80, 3}, {17, 9}}) {
    const analysis::Theory t = analysis::grid_theory(nx, ny);
    const double rho = t.rho_sor_optimal;
    int k = 1;
    while (k * std::pow(rho, k - 1) > solvers::kStoppingFactor) ++k;
    EXPECT_EQ(t.predicted_iterations.sor_optimal_jordan, k) << nx << " by " << ny;
    EXPECT_GE(k, t.predicted_iterations.sor_optimal) << nx << " by " << ny;
  }
  EXPECT_EQ(analysis::grid_theory(80, 80).predicted_iterations.sor_optimal_jordan, 161);
}

}  // namespace
