// The direct solve and the distances from it.
#include "analysis/exact.h"

#include <lapacke.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace analysis {

ExactSolution solve_exactly(const solvers::BandView& A) {
  const auto started = std::chrono::steady_clock::now();
  const lapack_int n = A.NXY, bandwidth = A.NX;
  // LAPACK's band storage, column by column: A(i, j) at row 2*NX + i - j of
  // column j (0-based), the first NX rows left for the LU factors' fill-in.
  const lapack_int rows = 3 * bandwidth + 1;
  std::vector<double> band(static_cast<std::size_t>(rows) * n, 0.0);
  auto at = [&](int i, int j) -> double& {
    return band[static_cast<std::size_t>(j) * rows + (2 * bandwidth + i - j)];
  };
  for (int k = 0; k < n; ++k) {  // row k: AS x(k-NX) + AW x(k-1) + AP x(k) + AE x(k+1) + AN x(k+NX)
    if (k - A.NX >= 0) at(k, k - A.NX) = A.AS[k];
    if (k - 1 >= 0) at(k, k - 1) = A.AW[k];
    at(k, k) = A.AP[k];
    if (k + 1 < n) at(k, k + 1) = A.AE[k];
    if (k + A.NX < n) at(k, k + A.NX) = A.AN[k];
  }
  ExactSolution exact;
  exact.x.assign(A.B, A.B + n);
  std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
  const lapack_int info = LAPACKE_dgbsv(LAPACK_COL_MAJOR, n, bandwidth, bandwidth, 1, band.data(),
                                        rows, pivots.data(), exact.x.data(), n);
  if (info != 0) exact.x.clear();
  exact.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return exact;
}

Distance distance(const std::vector<double>& exact, const float* x, int nx, int ny) {
  double worst = 0, squares = 0;
  for (int J = 2; J <= ny - 1; ++J)
    for (int I = 2; I <= nx - 1; ++I) {
      const int k = (J - 1) * nx + I - 1;
      const double error = std::fabs(x[k] - exact[k]);
      if (std::isnan(error)) return {error, error};
      worst = std::max(worst, error);
      squares += error * error;
    }
  return {worst, std::sqrt(squares / ((nx - 2) * (ny - 2)))};
}

}  // namespace analysis
