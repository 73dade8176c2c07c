// The Lanczos matrices of the conjugate gradient and their extreme
// eigenvalues, by LAPACK's bisection (dstebz).
#include "analysis/ritz_values.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {
namespace {

// All eigenvalues of T, ascending, by bisection; empty when it fails.
std::vector<double> eigenvalues(const std::vector<double>& diagonal,
                                const std::vector<double>& off_diagonal) {
  const lapack_int n = static_cast<lapack_int>(diagonal.size());
  const std::size_t size = diagonal.size();
  lapack_int found = 0, blocks = 0;
  std::vector<double> values(size);
  std::vector<lapack_int> block(size), split(size);
  const lapack_int info =
      LAPACKE_dstebz('A', 'E', n, 0, 0, 0, 0, 0, diagonal.data(), off_diagonal.data(), &found,
                     &blocks, values.data(), block.data(), split.data());
  if (info != 0 || found != n) return {};
  return values;
}

}  // namespace

// SOLVHS forms r = A x - B and p = beta p - r, so its p is the textbook
// conjugate gradient's (r' = B - A x, p = r' + beta p) and its ALPHA =
// -(p.r)/pAp and BETA = (r.Ap)/pAp are the textbook's alpha = (p.r')/pAp
// and Hestenes-Stiefel beta = -(r'.Ap)/pAp. The beta joining step j to step
// j + 1 is the BETA of step j + 1, so with both counted from 0:
//   T(j, j) = 1/ALPHA(j) + BETA(j)/ALPHA(j-1), the second term absent for j = 0,
//   T(j, j+1) = T(j+1, j) = sqrt(BETA(j+1))/ALPHA(j).
RitzValues ritz_values(std::span<const float> alpha, std::span<const float> beta) {
  const std::size_t steps = std::min(alpha.size(), beta.size());
  RitzValues ritz;
  std::vector<double> diagonal, off_diagonal;
  bool real = true;  // T_k symmetric and real so far
  for (std::size_t k = 0; k < steps; ++k) {
    const double a = alpha[k];
    real = real && std::isfinite(a) && a != 0 && std::isfinite(beta[k]) && beta[k] >= 0;
    if (k > 0 && real) off_diagonal.push_back(std::sqrt(double(beta[k])) / alpha[k - 1]);
    if (real) diagonal.push_back(1 / a + (k > 0 ? beta[k] / double(alpha[k - 1]) : 0.0));
    std::vector<double> values;
    if (real) values = eigenvalues(diagonal, off_diagonal);
    ritz.min.push_back(values.empty() ? NAN : values.front());
    ritz.max.push_back(values.empty() ? NAN : values.back());
    ritz.all.push_back(std::move(values));
  }
  return ritz;
}

}  // namespace analysis
