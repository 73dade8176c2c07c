// The baselines: the three methods in plain loops.
#include "baselines.h"

#include <cmath>

namespace bench {
namespace {

// One node of a sweep in the arithmetic T; terms S, N, E, W as flagged.
template <typename T>
inline void relax(const BandView& s, float* x, int k, bool S, bool N, bool E, bool W, float omega,
                  bool sor, float& err) {
  const float old = x[k];
  T v = s.B[k];
  if (S) v -= static_cast<T>(s.AS[k]) * x[k - s.NX];
  if (N) v -= static_cast<T>(s.AN[k]) * x[k + s.NX];
  if (E) v -= static_cast<T>(s.AE[k]) * x[k + 1];
  if (W) v -= static_cast<T>(s.AW[k]) * x[k - 1];
  x[k] = static_cast<float>(v / s.AP[k]);
  if (sor) x[k] = static_cast<float>(static_cast<T>(omega) * x[k] + static_cast<T>(1.0f - omega) * old);
  const float change = std::fabs(x[k] - old);
  if (change > err) err = change;
}

template <typename T>
int sweeps(const BandView& s, float* x, float omega) {
  const int NX = s.NX, NY = s.NY, NXY = s.NXY;
  const bool sor = omega != 1.0f;
  for (int k = 0; k < NXY; ++k) x[k] = s.B[k] / s.AP[k];
  float err0 = 0.0f;
  for (int n = 1; n <= NXY; ++n) {
    float err = 0.0f;
    for (int J = 2; J <= NY - 1; ++J)
      for (int I = 2; I <= NX - 1; ++I) relax<T>(s, x, (J - 1) * NX + I - 1, 1, 1, 1, 1, omega, sor, err);
    for (int I = 1; I <= NX; ++I) relax<T>(s, x, I - 1, 0, 1, 1, I > 1, omega, sor, err);
    for (int I = 1; I <= NX; ++I)
      relax<T>(s, x, (NY - 1) * NX + I - 1, 1, 0, I < NX, 1, omega, sor, err);
    for (int J = 2; J <= NY - 1; ++J) relax<T>(s, x, (J - 1) * NX, 1, 1, 1, 0, omega, sor, err);
    for (int J = 2; J <= NY - 1; ++J) relax<T>(s, x, J * NX - 1, 1, 1, 0, 1, omega, sor, err);
    if (n == 1) err0 = err;
    if (err < 5.0E-4f * err0) return n;
  }
  return NXY;
}

// w := w + A*p, band by band per node, each product and sum stored in single.
void add_band_product(const BandView& s, const float* p, float* ap) {
  for (int k = 0; k < s.NXY; ++k) {
    float w = ap[k];
    if (k >= s.NX) w = w + s.AS[k] * p[k - s.NX];
    if (k + s.NX < s.NXY) w = w + s.AN[k] * p[k + s.NX];
    w = w + s.AP[k] * p[k];
    if (k + 1 < s.NXY) w = w + s.AE[k] * p[k + 1];
    if (k >= 1) w = w + s.AW[k] * p[k - 1];
    ap[k] = w;
  }
}

// T: the type of the dot products' and of the update's intermediate sums.
template <typename T>
int conjugate_gradient(const BandView& s, float* x, float* r, float* p, float* ap) {
  const int n = s.NXY;
  float alpha = 0.0f, pap = 0.0f, err0 = 0.0f;
  for (int k = 0; k < n; ++k) x[k] = s.B[k] / s.AP[k], p[k] = 0.0f;
  for (int iter = 1; iter <= n; ++iter) {
    if (iter == 1) {
      for (int k = 0; k < n; ++k) r[k] = 0.0f - s.B[k];
      add_band_product(s, x, r);
    } else {
      for (int k = 0; k < n; ++k) r[k] = static_cast<float>(static_cast<T>(alpha) * ap[k] + r[k]);
    }
    float err = 0.0f;
    for (int k = 0; k < n; ++k) err = std::max(err, std::fabs(r[k]));
    if (iter == 1) err0 = err;
    if (err < 5.0E-4f * err0) return iter;
    float beta = 0.0f;
    if (iter > 1) {
      T rap = 0;
      for (int k = 0; k < n; ++k) rap += static_cast<T>(r[k]) * ap[k];
      beta = static_cast<float>(rap) / pap;
    }
    for (int k = 0; k < n; ++k) p[k] = beta * p[k] - r[k];
    for (int k = 0; k < n; ++k) ap[k] = 0.0f;
    add_band_product(s, p, ap);
    T pap_sum = 0, pr_sum = 0;
    for (int k = 0; k < n; ++k) {
      pap_sum += static_cast<T>(p[k]) * ap[k];
      pr_sum += static_cast<T>(p[k]) * r[k];
    }
    pap = static_cast<float>(pap_sum);
    if (std::fabs(pap) < 1.0E-20f) return iter;
    alpha = -(static_cast<float>(pr_sum) / pap);
    for (int k = 0; k < n; ++k) x[k] = static_cast<float>(static_cast<T>(alpha) * p[k] + x[k]);
  }
  return n;
}

}  // namespace

int gauss_seidel_same_arithmetic(const BandView& s, float* x, float omega) {
  return sweeps<long double>(s, x, omega);
}
int gauss_seidel_single(const BandView& s, float* x, float omega) { return sweeps<float>(s, x, omega); }
int conjugate_gradient_same_arithmetic(const BandView& s, float* x, float* r, float* p, float* ap) {
  return conjugate_gradient<long double>(s, x, r, p, ap);
}
int conjugate_gradient_single(const BandView& s, float* x, float* r, float* p, float* ap) {
  return conjugate_gradient<float>(s, x, r, p, ap);
}

}  // namespace bench
