// The direct solve and the distances from it.
#include "analysis/exact.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "analysis/direct.h"

namespace analysis {

// Times each direct method's solve on its own and keeps the x of smallest residual; the residual
// check runs after the clock is read. A method giving an empty x or a NaN residual is left out of
// the list. distance() measures a single-precision answer against such an x.
ExactSolution solve_exactly(const solvers::BandView& A) {
  ExactSolution exact;
  for (const DirectMethod& method : direct_methods()) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<double> x = method.solve(A);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (x.empty()) continue;
    const double r = residual(A, x.data());
    if (std::isnan(r)) continue;
    if (exact.x.empty() || r < exact.direct[exact.best].residual) {
      exact.x = std::move(x);
      // Taken before the push_back below, so it is the index this solve's entry gets.
      exact.best = exact.direct.size();
      exact.seconds = seconds;
    }
    exact.direct.push_back({method.method, seconds, r});
  }
  return exact;
}

Distance distance(const std::vector<double>& exact, const float* x, int nx, int ny) {
  double worst = 0, squares = 0;
  for (int J = 2; J <= ny - 1; ++J)
    for (int I = 2; I <= nx - 1; ++I) {
      const int k = (J - 1) * nx + I - 1;
      const double error = std::fabs(x[k] - exact[k]);
      // std::max would drop a NaN, so it is returned at once.
      if (std::isnan(error)) return {error, error};
      worst = std::max(worst, error);
      squares += error * error;
    }
  return {worst, std::sqrt(squares / ((nx - 2) * (ny - 2)))};
}

}  // namespace analysis
