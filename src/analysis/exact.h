// How far each answer is from the truth: the band system solved directly in
// double precision (direct.h) by each method that applies, and each
// solver's distance from the best of those solutions and residual.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "solvers/band.h"

namespace analysis {

// A direct method's solve: its seconds by the monotonic clock and the
// largest |B - A*x| of its x.
struct DirectSolve {
  const char* method;
  double seconds, residual;
  bool operator==(const DirectSolve&) const = default;
};

struct ExactSolution {
  // The x of the solve of smallest residual; empty when no method solved
  // the system.
  std::vector<double> x;
  double seconds = 0;              // that solve's
  std::size_t best = 0;            // its place in `direct`
  std::vector<DirectSolve> direct;  // each method that solved it, in direct_methods()'s order
};

// All NXY equations of the five bands and B as built, solved by each
// direct method once.
ExactSolution solve_exactly(const solvers::BandView& system);

// The largest |B - A*x| over the nodes, computed in double from x (a
// solver's single-precision x, or the exact one); NaN when one is NaN.
template <typename Value>
double residual(const solvers::BandView& A, const Value* x) {
  double worst = 0;
  for (int k = 0; k < A.NXY; ++k) {
    double r = A.B[k] - double(A.AP[k]) * x[k];
    if (k - A.NX >= 0) r -= double(A.AS[k]) * x[k - A.NX];
    if (k - 1 >= 0) r -= double(A.AW[k]) * x[k - 1];
    if (k + 1 < A.NXY) r -= double(A.AE[k]) * x[k + 1];
    if (k + A.NX < A.NXY) r -= double(A.AN[k]) * x[k + A.NX];
    if (std::isnan(r)) return r;
    worst = std::max(worst, std::fabs(r));
  }
  return worst;
}

// The largest and the root-mean-square |x - x*| over the unknowns (the
// interior nodes) of an nx by ny grid: the boundary's values are given, and
// exact in every solution.
struct Distance {
  double max_error, rms_error;
};
Distance distance(const std::vector<double>& exact, const float* x, int nx, int ny);

}  // namespace analysis
