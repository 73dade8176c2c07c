// The interior operator of a grid, worked out here independently of the
// report: as a dense matrix, and its eigenvalues by LAPACK.
#pragma once

#include <gtest/gtest.h>
#include <lapacke.h>

#include <vector>

#include "analysed_grid.h"

// 4 on the diagonal, -1 between neighbouring unknowns, the unknowns
// numbered row by row.
inline std::vector<double> dense_interior_operator(Shape g) {
  const int mx = g.nx - 2, my = g.ny - 2, n = mx * my;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
  auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(i) * n + j]; };
  for (int J = 0; J < my; ++J)
    for (int I = 0; I < mx; ++I) {
      const int k = J * mx + I;
      at(k, k) = 4;
      if (I > 0) at(k, k - 1) = -1;
      if (I < mx - 1) at(k, k + 1) = -1;
      if (J > 0) at(k, k - mx) = -1;
      if (J < my - 1) at(k, k + mx) = -1;
    }
  return a;
}

// The eigenvalues of a dense symmetric matrix of order n, ascending.
inline std::vector<double> eigenvalues(std::vector<double> a, int n) {
  std::vector<double> w(static_cast<std::size_t>(n));
  EXPECT_EQ(LAPACKE_dsyev(LAPACK_ROW_MAJOR, 'N', 'U', n, a.data(), n, w.data()), 0);
  return w;
}
