// An independent double-precision model of a grid's problem, worked out
// here without the report's code: the interior system (4 on the diagonal,
// -1 between neighbouring unknowns, the boundary's values on the right),
// its exact solution by a dense Cholesky (LAPACK's dposv), and plain
// Gauss-Seidel, SOR and conjugate-gradient iterations in double precision
// from the solvers' start, counting the updates of x until max |x - x*|
// is at or below a level.
#pragma once

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysed_grid.h"
#include "interior_operator.h"

struct Reference {
  Shape g;
  int mx, my;
  std::vector<double> b, exact;  // over the unknowns, row by row

  explicit Reference(Shape grid) : g(grid), mx(grid.nx - 2), my(grid.ny - 2) {
    // The boundary: 1 on the first row and column, 0 on the last ones.
    auto boundary = [&](int I, int J) { return (I == 0 || J == 0) && I != g.nx - 1 ? 1.0 : 0.0; };
    for (int J = 1; J <= my; ++J)
      for (int I = 1; I <= mx; ++I) {
        double v = 0;
        if (I == 1) v += boundary(0, J);
        if (I == mx) v += boundary(g.nx - 1, J);
        if (J == 1) v += boundary(I, 0);
        if (J == my) v += boundary(I, g.ny - 1);
        b.push_back(v);
      }
    std::vector<double> a = dense_interior_operator(g);
    exact = b;
    const int n = mx * my;
    EXPECT_EQ(LAPACKE_dposv(LAPACK_ROW_MAJOR, 'L', n, 1, a.data(), n, exact.data(), 1), 0);
  }

  double error(const std::vector<double>& x) const {
    double worst = 0;
    for (std::size_t k = 0; k < x.size(); ++k) worst = std::max(worst, std::fabs(x[k] - exact[k]));
    return worst;
  }
  double start_error() const { return error(std::vector<double>(b.size(), 0.0)); }

  // Sweeps of SOR (omega 1: Gauss-Seidel) row by row until the error is at
  // or below `level`; -1 when `cap` sweeps do not get there.
  int sweeps_to(double omega, double level, int cap) const {
    std::vector<double> x(b.size(), 0.0);
    if (error(x) <= level) return 0;
    for (int n = 1; n <= cap; ++n) {
      for (int J = 0; J < my; ++J)
        for (int I = 0; I < mx; ++I) {
          const int k = J * mx + I;
          double s = b[k];
          if (I > 0) s += x[k - 1];
          if (I < mx - 1) s += x[k + 1];
          if (J > 0) s += x[k - mx];
          if (J < my - 1) s += x[k + mx];
          x[k] = omega * (s / 4) + (1 - omega) * x[k];
        }
      if (error(x) <= level) return n;
    }
    return -1;
  }

  // Conjugate-gradient steps from x = 0 until the error is at or below
  // `level`; -1 when `cap` steps do not get there.
  int cg_steps_to(double level, int cap) const {
    const std::size_t n = b.size();
    std::vector<double> x(n, 0.0), r = b, p = b, ap(n);
    if (error(x) <= level) return 0;
    auto times = [&](const std::vector<double>& v, std::vector<double>& out) {
      for (int J = 0; J < my; ++J)
        for (int I = 0; I < mx; ++I) {
          const int k = J * mx + I;
          double s = 4 * v[k];
          if (I > 0) s -= v[k - 1];
          if (I < mx - 1) s -= v[k + 1];
          if (J > 0) s -= v[k - mx];
          if (J < my - 1) s -= v[k + mx];
          out[k] = s;
        }
    };
    auto dot = [&](const std::vector<double>& u, const std::vector<double>& v) {
      double s = 0;
      for (std::size_t k = 0; k < n; ++k) s += u[k] * v[k];
      return s;
    };
    double rr = dot(r, r);
    for (int step = 1; step <= cap; ++step) {
      times(p, ap);
      const double alpha = rr / dot(p, ap);
      for (std::size_t k = 0; k < n; ++k) x[k] += alpha * p[k], r[k] -= alpha * ap[k];
      if (error(x) <= level) return step;
      const double next = dot(r, r);
      for (std::size_t k = 0; k < n; ++k) p[k] = r[k] + next / rr * p[k];
      rr = next;
    }
    return -1;
  }
};

// Whether two iteration counts agree within 2 % (or one iteration).
inline bool within_two_percent(int measured, int reference) {
  return std::abs(measured - reference) <= std::max(1.0, 0.02 * reference);
}
