// The model problem's closed-form theory.
#include "analysis/theory.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "solvers/band.h"

namespace analysis {
namespace {

// At least one iteration for a fall of `reduction` at the rate `rate`
// (0 <= rate < 1); one where the rate is 0.
int iterations_for(double reduction, double rate) {
  assert(rate >= 0 && rate < 1);
  if (rate == 0) return 1;
  return std::max(1, static_cast<int>(std::ceil(std::log(reduction) / -std::log(rate))));
}

// The factor that makes SOR's rate least.
double optimal_factor(double rho_jacobi) {
  return 2 / (1 + std::sqrt(1 - rho_jacobi * rho_jacobi));
}

// At least one iteration for k rho^(k-1) to fall to `reduction` (0 <= rho < 1).
int jordan_iterations(double reduction, double rho) {
  int k = 1;
  while (k * std::pow(rho, k - 1) > reduction) ++k;
  return k;
}

}  // namespace

double sor_factor(double rho_jacobi, double omega) {
  if (omega > optimal_factor(rho_jacobi)) return omega - 1;
  // The discriminant is 0 at the optimal factor; rounding must not make it negative.
  const double discriminant =
      std::max(0.0, omega * omega * rho_jacobi * rho_jacobi - 4 * (omega - 1));
  const double root = (omega * rho_jacobi + std::sqrt(discriminant)) / 2;
  return root * root;
}

int iterations_at_rate(double rho) { return iterations_for(1 / solvers::kStoppingFactor, rho); }

Theory grid_theory(int nx, int ny) {
  Theory t{};
  const double cx = std::cos(std::numbers::pi / (nx - 1)),
               cy = std::cos(std::numbers::pi / (ny - 1));
  t.rho_jacobi = (cx + cy) / 2;
  t.rho_gauss_seidel = t.rho_jacobi * t.rho_jacobi;
  t.omega = solvers::kOmega;
  t.rho_sor = sor_factor(t.rho_jacobi, t.omega);
  t.omega_optimal = optimal_factor(t.rho_jacobi);
  t.rho_sor_optimal = t.omega_optimal - 1;
  t.lambda_min = 4 * (1 - t.rho_jacobi);
  t.lambda_max = 4 * (1 + t.rho_jacobi);
  t.kappa = t.lambda_max / t.lambda_min;
  const double root = std::sqrt(t.kappa);
  // On a 3 by 3 grid kappa is 1 to rounding and q comes out 0 (or nearly).
  t.cg_factor = std::max(0.0, (root - 1) / (root + 1));
  t.predicted_iterations = {iterations_at_rate(t.rho_gauss_seidel), iterations_at_rate(t.rho_sor),
                            iterations_at_rate(t.rho_sor_optimal),
                            iterations_for(2 / solvers::kStoppingFactor, t.cg_factor),
                            jordan_iterations(solvers::kStoppingFactor, t.rho_sor_optimal)};
  return t;
}

}  // namespace analysis
