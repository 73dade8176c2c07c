// The baselines: the three methods in plain loops.
#include "baselines.h"

#include <algorithm>
#include <cmath>

#include "plain_sweeps.h"

namespace bench {
namespace {

// Baseline (w): the interior pass as the solvers run it, a wavefront over
// four rows, in plain loops.
template <typename T>
struct Wavefront {
  // Within a four-row band, step d updates row r at column d - r, so each row trails the one above
  // by one column. A node's north and west neighbours were updated in step d - 1 and its south and
  // east ones wait for step d + 1, which gives the same old and new values as going row by row.
  void operator()(const BandView& s, float* x, float omega, float& err) const {
    constexpr int R = 4;
    const int NX = s.NX, columns = NX - 2;
    int J = 2;
    for (; J + R - 1 <= s.NY - 1; J += R) {
      const int first = (J - 1) * NX + 1;
      for (int d = 0; d < columns + R - 1; ++d)
        for (int r = 0; r < R; ++r)
          if (const int c = d - r; c >= 0 && c < columns)
            plain_update<T>(s, x, first + r * NX + c, 1, 1, 1, 1, omega, err);
    }
    // Rows left over when the interior is no multiple of four: with NY = 80 the bands cover rows 2
    // to 77 and this loop takes 78 and 79. Below NY = 6 it does the whole pass.
    for (; J <= s.NY - 1; ++J)
      for (int I = 2; I <= NX - 1; ++I)
        plain_update<T>(s, x, (J - 1) * NX + I - 1, 1, 1, 1, 1, omega, err);
  }
};

// w := w + A*p, band by band per node, each product and sum stored in single.
void add_band_product(const BandView& s, const float* p, float* ap) {
  // Adds to what ap already holds, so the caller must seed or clear it. The guards only keep k
  // inside the arrays; AE at a row's end still multiplies the next row's first node.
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
      // r is A*x - b, the negative of the usual residual, hence the minus signs in p and alpha
      // below.
      for (int k = 0; k < n; ++k) r[k] = 0.0f - s.B[k];
      add_band_product(s, x, r);
    } else {
      for (int k = 0; k < n; ++k) r[k] = static_cast<float>(static_cast<T>(alpha) * ap[k] + r[k]);
    }
    float err = 0.0f;
    for (int k = 0; k < n; ++k) err = std::max(err, std::fabs(r[k]));
    if (iter == 1) err0 = err;
    if (err < solvers::kConvergence * err0) return iter;
    float beta = 0.0f;
    if (iter > 1) {
      T rap = 0;
      for (int k = 0; k < n; ++k) rap += static_cast<T>(r[k]) * ap[k];
      // Needs ap and pap from the previous iteration, so it must come before ap is cleared.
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
    // Keeps pap from dividing alpha and the next beta when it vanishes. An exact start also ends
    // here, as err < 0 is never true.
    if (std::fabs(pap) < 1.0E-20f) return iter;
    alpha = -(static_cast<float>(pr_sum) / pap);
    for (int k = 0; k < n; ++k) x[k] = static_cast<float>(static_cast<T>(alpha) * p[k] + x[k]);
  }
  return n;
}

}  // namespace

int gauss_seidel_same_arithmetic(const BandView& s, float* x, float omega) {
  return plain_sweeps<long double>(s, x, omega).iterations;
}
int gauss_seidel_single(const BandView& s, float* x, float omega) {
  return plain_sweeps<float>(s, x, omega).iterations;
}
int gauss_seidel_wavefront(const BandView& s, float* x, float omega) {
  return plain_sweeps<long double>(s, x, omega, Wavefront<long double>{}).iterations;
}
int conjugate_gradient_same_arithmetic(const BandView& s, float* x, float* r, float* p, float* ap) {
  return conjugate_gradient<long double>(s, x, r, p, ap);
}
int conjugate_gradient_single(const BandView& s, float* x, float* r, float* p, float* ap) {
  return conjugate_gradient<float>(s, x, r, p, ap);
}

}  // namespace bench
