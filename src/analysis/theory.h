// What the theory of the model problem predicts for a grid: the interior
// operator's spectrum is known in closed form, and with it each method's
// asymptotic rate and the iterations it needs.
#pragma once

namespace analysis {

// The iterations for the true error to fall to the stopping factor of its
// start: at each method's rate rho, rho^k; at the optimal SOR factor, whose
// iteration matrix has a Jordan block, also as k rho^(k-1), which with
// rho^k brackets the fall (a + b k) rho^k; for the conjugate gradient, a
// bound: 2 q^k in the energy norm.
struct PredictedIterations {
  int gauss_seidel, sor, sor_optimal, hestenes_stiefel;
  int sor_optimal_jordan;
  bool operator==(const PredictedIterations&) const = default;
};

struct Theory {
  double rho_jacobi;        // (cos(pi/(NX-1)) + cos(pi/(NY-1)))/2
  double rho_gauss_seidel;  // rho_jacobi squared
  double omega;             // SOLVSR's factor, solvers::kOmega
  double rho_sor;           // at omega
  double omega_optimal, rho_sor_optimal;
  double lambda_min, lambda_max, kappa;  // of the interior operator
  double cg_factor;  // q = (sqrt(kappa) - 1)/(sqrt(kappa) + 1), the conjugate gradient's bound
  PredictedIterations predicted_iterations;
  bool operator==(const Theory&) const = default;
};

Theory grid_theory(int nx, int ny);

// The spectral radius of SOR's iteration with the factor omega (1 <= omega
// < 2) when Jacobi's is rho_jacobi.
double sor_factor(double rho_jacobi, double omega);

// The iterations for the true error to fall to the stopping factor (band.h)
// of its first value at the rate rho (0 <= rho < 1): at least 1, and 1 for
// rho = 0.
int iterations_at_rate(double rho);

}  // namespace analysis
