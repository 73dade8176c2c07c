// The continuous solution by its series, and its distance from x*.
#include "analysis/discretisation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace analysis {
namespace {

using std::numbers::pi;

// The harmonic function on a rectangle that is 1 on one side of length L
// and 0 on the others, S deep, at the point s along that side (0 < s < L)
// and t from it (0 < t < S), all in spacings h. Its terms by recurrence:
// with a = exp(-pi t/L), b = exp(-pi (2S - t)/L) and g = exp(-2 pi S/L),
// the ratio of sinhs is (a^n - b^n)/(1 - g^n).
double side_series(int s, int t, int L, int S) {
  const double a = std::exp(-pi * t / L), b = std::exp(-pi * (2 * S - t) / L);
  const double g = std::exp(-2 * pi * S / L);
  // From one odd term's bound to the next's, at most a^2: the terms left
  // from the n-th on are at most its bound over 1 - a^2.
  const double tail = 1 / -std::expm1(-2 * pi * t / L);
  double an = a, bn = b, gn = g, sum = 0;
  for (long n = 1;; n += 2) {
    const double weight = 4 / (pi * double(n) * (1 - gn));
    if (weight * an * tail <= 0x1p-54 * sum) break;  // below half a unit in its last place
    // sin(n pi s/L), its argument reduced exactly to a whole period.
    const double sine = std::sin(pi * double((n * s) % (2 * L)) / L);
    sum += weight * sine * (an - bn);
    an *= a * a, bn *= b * b, gn *= g * g;
  }
  return sum;
}

}  // namespace

std::vector<double> continuous_solution(const solvers::BandView& A) {
  const int NX = A.NX, NY = A.NY;
  auto value = [&](int I, int J) {
    return double(A.B[(J - 1) * NX + I - 1] / A.AP[(J - 1) * NX + I - 1]);
  };
  // Each side's value, read between its ends.
  const double bottom = value(2, 1), top = value(2, NY), left = value(1, 2), right = value(NX, 2);
  std::vector<double> u(std::size_t(A.NXY));
  for (int J = 1; J <= NY; ++J)
    for (int I = 1; I <= NX; ++I) {
      double& at = u[(J - 1) * NX + I - 1];
      if (I == 1 || I == NX || J == 1 || J == NY) {
        at = value(I, J);
        continue;
      }
      const int x = I - 1, y = J - 1, width = NX - 1, height = NY - 1;
      at = 0;
      if (bottom != 0) at += bottom * side_series(x, y, width, height);
      if (top != 0) at += top * side_series(x, height - y, width, height);
      if (left != 0) at += left * side_series(y, x, height, width);
      if (right != 0) at += right * side_series(y, width - x, height, width);
    }
  return u;
}

Discretisation discretisation(const std::vector<double>& exact,
                              const std::vector<double>& continuous, int NX, int NY) {
  Discretisation d;
  double squares = 0;
  for (int J = 2; J <= NY - 1; ++J)
    for (int I = 2; I <= NX - 1; ++I) {
      const std::size_t k = std::size_t(J - 1) * NX + I - 1;
      const double error = std::fabs(exact[k] - continuous[k]);
      squares += error * error;
      if (error > d.max || d.at_I == 0) d.max = error, d.at_I = I, d.at_J = J;
      const bool inner =
          4 * std::min(I - 1, NX - I) >= NX - 1 && 4 * std::min(J - 1, NY - J) >= NY - 1;
      if (inner) d.interior_max = std::max(d.interior_max, error);
    }
  d.rms = std::sqrt(squares / (double(NX - 2) * (NY - 2)));
  return d;
}

}  // namespace analysis
