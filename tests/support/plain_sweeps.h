// Gauss-Seidel and SOR in the plain row-by-row order of the five passes, with
// no screen or keyboard: the reference that the solvers must equal bit for
// bit, and the benchmarks' baseline of the same methods. T is the type of a
// node update's intermediate values.
#pragma once

#include <cmath>

#include "solvers/band.h"

struct SweepOutcome {
  int iterations = 0;
  float ERR0 = 0.0f, ERRN = 0.0f;
  int IFAIL = 0;  // 0 converged, 1 singular, 3 limit
};

// One node in the arithmetic T; terms S, N, E, W as flagged.
template <typename T>
inline void plain_update(const solvers::BandView& s, float* x, int k, bool S, bool N, bool E,
                         bool W, float omega, float& err) {
  const float old = x[k];
  T v = s.B[k];
  if (S) v -= static_cast<T>(s.AS[k]) * x[k - s.NX];
  if (N) v -= static_cast<T>(s.AN[k]) * x[k + s.NX];
  if (E) v -= static_cast<T>(s.AE[k]) * x[k + 1];
  if (W) v -= static_cast<T>(s.AW[k]) * x[k - 1];
  x[k] = static_cast<float>(v / s.AP[k]);
  if (omega != 1.0f)
    x[k] = static_cast<float>(static_cast<T>(omega) * x[k] + static_cast<T>(1.0f - omega) * old);
  const float change = std::fabs(x[k] - old);
  if (change > err) err = change;
}

// The interior pass row by row, in the order the system gives.
template <typename T>
struct RowByRow {
  void operator()(const solvers::BandView& s, float* x, float omega, float& err) const {
    for (int J = 2; J <= s.NY - 1; ++J)
      for (int I = 2; I <= s.NX - 1; ++I)
        plain_update<T>(s, x, (J - 1) * s.NX + I - 1, 1, 1, 1, 1, omega, err);
  }
};

// A whole run: omega 1 is Gauss-Seidel, 1.5 SOR; the interior pass as
// `interior` takes it, the other four in their order.
template <typename T, typename Interior = RowByRow<T>>
SweepOutcome plain_sweeps(const solvers::BandView& s, float* x, float omega,
                          Interior interior = {}) {
  const int NX = s.NX, NY = s.NY, NXY = s.NXY;
  SweepOutcome out;
  for (int k = 0; k < NXY; ++k) {
    if (std::fabs(s.AP[k]) < solvers::kSingular) return out.IFAIL = 1, out;
    x[k] = s.B[k] / s.AP[k];
  }
  for (int n = 1; n <= NXY; ++n) {
    float err = 0.0f;
    interior(s, x, omega, err);
    for (int I = 1; I <= NX; ++I) plain_update<T>(s, x, I - 1, 0, 1, 1, I > 1, omega, err);
    for (int I = 1; I <= NX; ++I)
      plain_update<T>(s, x, (NY - 1) * NX + I - 1, 1, 0, I < NX, 1, omega, err);
    for (int J = 2; J <= NY - 1; ++J) plain_update<T>(s, x, (J - 1) * NX, 1, 1, 1, 0, omega, err);
    for (int J = 2; J <= NY - 1; ++J) plain_update<T>(s, x, J * NX - 1, 1, 1, 0, 1, omega, err);
    out.iterations = n, out.ERRN = err;
    if (n == 1) out.ERR0 = err;
    if (err < solvers::kConvergence * out.ERR0) return out;
  }
  out.IFAIL = 3;
  return out;
}
