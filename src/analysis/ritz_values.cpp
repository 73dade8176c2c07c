// The Lanczos matrices of the conjugate gradient and their extreme
// eigenvalues, by LAPACK's bisection (dstebz).
#include "analysis/ritz_values.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

// SOLVHS forms r = A x - B and p = beta p - r, so its p is the textbook
// conjugate gradient's (r' = B - A x, p = r' + beta p) and its ALPHA =
// -(p.r)/pAp and BETA = (r.Ap)/pAp are the textbook's alpha = (p.r')/pAp
// and Hestenes-Stiefel beta = -(r'.Ap)/pAp. The beta joining step j to step
// j + 1 is the BETA of step j + 1, so with both counted from 0:
//   T(j, j) = 1/ALPHA(j) + BETA(j)/ALPHA(j-1), the second term absent for j = 0,
//   T(j, j+1) = T(j+1, j) = sqrt(BETA(j+1))/ALPHA(j).
RitzSteps::RitzSteps(std::span<const float> alpha, std::span<const float> beta)
    : steps_(std::min(alpha.size(), beta.size())) {
  for (std::size_t k = 0; k < steps_; ++k) {
    const double a = alpha[k];
    if (!(std::isfinite(a) && a != 0 && std::isfinite(beta[k]) && beta[k] >= 0)) break;
    if (k > 0) off_diagonal_.push_back(std::sqrt(double(beta[k])) / alpha[k - 1]);
    diagonal_.push_back(1 / a + (k > 0 ? beta[k] / double(alpha[k - 1]) : 0.0));
  }
  ritz_.min.assign(steps_, NAN);
  ritz_.max.assign(steps_, NAN);
  ritz_.all.resize(steps_);
}

void RitzSteps::find(std::size_t first, std::size_t last) {
  last = std::min(last, diagonal_.size());  // T_k real up to there
  if (first >= last) return;
  // The work arrays of the largest T_k of the range, once for all of it.
  std::vector<double> work(4 * last);
  std::vector<lapack_int> iwork(3 * last), block(last), split(last);
  for (std::size_t k = first; k < last; ++k) {
    const lapack_int n = static_cast<lapack_int>(k + 1);
    lapack_int found = 0, blocks = 0;
    std::vector<double> values(k + 1);
    const lapack_int info = LAPACKE_dstebz_work(
        'A', 'E', n, 0, 0, 0, 0, 0, diagonal_.data(), off_diagonal_.data(), &found, &blocks,
        values.data(), block.data(), split.data(), work.data(), iwork.data());
    if (info != 0 || found != n) continue;  // NaN, and no values
    ritz_.min[k] = values.front();
    ritz_.max[k] = values.back();
    ritz_.all[k] = std::move(values);
  }
}

RitzValues ritz_values(std::span<const float> alpha, std::span<const float> beta) {
  RitzSteps steps(alpha, beta);
  steps.find(0, steps.steps());
  return steps.take();
}

std::vector<std::size_t> ritz_ranges(std::size_t steps, std::size_t parts) {
  // The steps below k cost about k^3/3: cut where that passes each part's
  // share of the whole.
  std::vector<std::size_t> cuts{0};
  for (std::size_t part = 1; part < parts; ++part) {
    const auto cut = static_cast<std::size_t>(
        static_cast<double>(steps) * std::cbrt(static_cast<double>(part) / parts));
    if (cut > cuts.back() && cut < steps) cuts.push_back(cut);
  }
  cuts.push_back(steps);
  return cuts;
}

}  // namespace analysis
