// The direct solves of the interior system.
#include "analysis/direct.h"

#include <lapacke.h>

#include <cmath>
#include <numbers>

#include "analysis/sine_transform.h"

namespace analysis {
namespace {

// The interior nodes, numbered along the shorter side so that a band
// Cholesky's bandwidth is the shorter side's count of unknowns.
struct Interior {
  int mx, my;          // unknowns along x and y
  bool by_columns;     // numbered column by column (y fastest)
  int count() const { return mx * my; }
  int bandwidth() const { return by_columns ? my : mx; }
  int node(int i, int j, int nx) const { return (j + 1) * nx + i + 1; }  // i, j from 0
  int index(int i, int j) const { return by_columns ? i * my + j : j * mx + i; }
};

// x = B/AP on the boundary (its rows hold x alone), 0 inside.
std::vector<double> boundary_values(const solvers::BandView& A) {
  std::vector<double> x(static_cast<std::size_t>(A.NXY), 0.0);
  for (int k = 0; k < A.NXY; ++k) {
    const int I = k % A.NX, J = k / A.NX;
    if (I == 0 || J == 0 || I == A.NX - 1 || J == A.NY - 1) x[k] = double(A.B[k]) / A.AP[k];
  }
  return x;
}

// B inside less the terms of the boundary's given values.
double interior_right_side(const solvers::BandView& A, const std::vector<double>& x, int k,
                           int i, int j, int mx, int my) {
  double b = A.B[k];
  if (j == 0) b -= double(A.AS[k]) * x[k - A.NX];
  if (j == my - 1) b -= double(A.AN[k]) * x[k + A.NX];
  if (i == 0) b -= double(A.AW[k]) * x[k - 1];
  if (i == mx - 1) b -= double(A.AE[k]) * x[k + 1];
  return b;
}

}  // namespace

const std::vector<DirectMethod>& direct_methods() {
  static const std::vector<DirectMethod> methods = {
      {"band Cholesky, LAPACK dpbsv (n b^2)", band_cholesky},
      {"sine transform, FFTW RODFT00 (n log n)", sine_transform_solve}};
  return methods;
}

std::vector<double> band_cholesky(const solvers::BandView& A) {
  const Interior in{A.NX - 2, A.NY - 2, A.NX - 2 > A.NY - 2};
  const lapack_int n = in.count(), kd = in.bandwidth(), rows = kd + 1;
  // The lower band, column by column: A(r, c) for r >= c at row r - c of column c.
  std::vector<double> band(static_cast<std::size_t>(rows) * n, 0.0), b(static_cast<std::size_t>(n));
  std::vector<double> x = boundary_values(A);
  auto lower = [&](int r, int c, double value) {
    if (r >= c) band[static_cast<std::size_t>(c) * rows + (r - c)] = value;
  };
  for (int j = 0; j < in.my; ++j)
    for (int i = 0; i < in.mx; ++i) {
      const int k = in.node(i, j, A.NX), r = in.index(i, j);
      lower(r, r, A.AP[k]);
      if (j > 0) lower(r, in.index(i, j - 1), A.AS[k]);
      if (j < in.my - 1) lower(r, in.index(i, j + 1), A.AN[k]);
      if (i > 0) lower(r, in.index(i - 1, j), A.AW[k]);
      if (i < in.mx - 1) lower(r, in.index(i + 1, j), A.AE[k]);
      b[r] = interior_right_side(A, x, k, i, j, in.mx, in.my);
    }
  const lapack_int info =
      LAPACKE_dpbsv(LAPACK_COL_MAJOR, 'L', n, kd, 1, band.data(), rows, b.data(), n);
  if (info != 0) return {};
  for (int j = 0; j < in.my; ++j)
    for (int i = 0; i < in.mx; ++i) x[in.node(i, j, A.NX)] = b[in.index(i, j)];
  return x;
}

std::vector<double> sine_transform_solve(const solvers::BandView& A) {
  const int mx = A.NX - 2, my = A.NY - 2;
  for (int k = 0; k < A.NXY; ++k) {
    const int I = k % A.NX, J = k / A.NX;
    const bool inside = I > 0 && J > 0 && I < A.NX - 1 && J < A.NY - 1;
    const float side = inside ? -1.0f : 0.0f;
    if (A.AP[k] != (inside ? 4.0f : 1.0f) || A.AS[k] != side || A.AN[k] != side ||
        A.AE[k] != side || A.AW[k] != side)
      return {};
  }
  std::vector<double> x = boundary_values(A);
  // The right side in the sine modes, over each mode's eigenvalue
  // 4 - 2cos(p pi/(mx+1)) - 2cos(q pi/(my+1)), and back: the orthonormal
  // transform is its own inverse.
  std::vector<double> f(static_cast<std::size_t>(mx) * my);
  for (int j = 0; j < my; ++j)
    for (int i = 0; i < mx; ++i)
      f[j * mx + i] = interior_right_side(A, x, (j + 1) * A.NX + i + 1, i, j, mx, my);
  sine_transform(f, mx, my);
  for (int q = 0; q < my; ++q)
    for (int p = 0; p < mx; ++p)
      f[q * mx + p] /= 4 - 2 * std::cos((p + 1) * std::numbers::pi / (mx + 1)) -
                       2 * std::cos((q + 1) * std::numbers::pi / (my + 1));
  sine_transform(f, mx, my);
  for (int j = 0; j < my; ++j)
    for (int i = 0; i < mx; ++i) x[(j + 1) * A.NX + i + 1] = f[j * mx + i];
  return x;
}

}  // namespace analysis
