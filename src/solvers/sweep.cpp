// Gauss-Seidel and SOR: the same five passes over the nodes, SOR adding one
// relaxation step at every node.
#include <cmath>

#include "console/keys.h"
#include "console/screen.h"
#include "solvers/band.h"
#include "solvers/solvers.h"

namespace solvers {
namespace {

constexpr float kOmega = 1.5f;  // the relaxation factor of SOR

struct Sweep {
  const float *AS, *AN, *AP, *AE, *AW, *B;
  float* X;
  int NX;
  float ERRN;  // the largest change of this sweep
};

// New value of node k (0-based) from B(k), the terms named, in the order
// S, N, E, W, and AP(k), at 64-bit precision and rounded once when stored.
template <bool kRelax, bool kS, bool kN, bool kE, bool kW>
inline void update(Sweep& s, int k) {
  const float old = s.X[k];
  long double value = s.B[k];
  if constexpr (kS) value -= static_cast<long double>(s.AS[k]) * s.X[k - s.NX];
  if constexpr (kN) value -= static_cast<long double>(s.AN[k]) * s.X[k + s.NX];
  if constexpr (kE) value -= static_cast<long double>(s.AE[k]) * s.X[k + 1];
  if constexpr (kW) value -= static_cast<long double>(s.AW[k]) * s.X[k - 1];
  s.X[k] = static_cast<float>(value / s.AP[k]);
  if constexpr (kRelax)  // x = 1.5*x + (1-1.5)*old
    s.X[k] = static_cast<float>(static_cast<long double>(kOmega) * s.X[k] +
                                static_cast<long double>(1.0f - kOmega) * old);
  const float change = std::fabs(s.X[k] - old);
  if (change > s.ERRN) s.ERRN = change;
}

template <bool kRelax>
void sweep(Sweep& s, int NX, int NY, int NXY) {
  // 1: interior nodes, row by row.
  for (int J = 2; J <= NY - 1; ++J)
    for (int I = 2; I <= NX - 1; ++I) update<kRelax, true, true, true, true>(s, (J - 1) * NX + I - 1);
  // 2: first row, without W at node 1.
  update<kRelax, false, true, true, false>(s, 0);
  for (int I = 2; I <= NX; ++I) update<kRelax, false, true, true, true>(s, I - 1);
  // 3: last row, without E at node NXY.
  for (int I = 1; I <= NX - 1; ++I) update<kRelax, true, false, true, true>(s, (NY - 1) * NX + I - 1);
  update<kRelax, true, false, false, true>(s, NXY - 1);
  // 4: first column between the rows.
  for (int J = 2; J <= NY - 1; ++J) update<kRelax, true, true, true, false>(s, (J - 1) * NX);
  // 5: last column between the rows.
  for (int J = 2; J <= NY - 1; ++J) update<kRelax, true, true, false, true>(s, J * NX - 1);
}

template <bool kRelax>
void iterate(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
             const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
             console::Line& LINE, i16& IFAIL) {
  auto end = [&](i16 code, const char* message) {
    IFAIL = code;
    console::CLRLIN();
    console::PUTTXT(message);
  };
  for (int k = 0; k < NXY; ++k) {  // initial guess
    if (std::fabs(AP[k]) < kSingular) return end(1, "matrix is singular!<");
    X[k] = B[k] / AP[k];
  }
  IFAIL = 0;
  Sweep s{AS, AN, AP, AE, AW, B, X, NX, 0.0f};
  for (i16 n = 1; n <= NXY; ++n) {
    if (console::KEYHIT(0) != 0) return end(2, "operator break!<");
    s.ERRN = 0.0f;
    sweep<kRelax>(s, NX, NY, NXY);
    ERRN = s.ERRN;
    if (n == 1) ERR0 = ERRN;
    show_progress(n, ERRN, LINE);
    if (ERRN < kConvergence * ERR0) return;
  }
  end(3, "convergence was not achieved!<");
}

}  // namespace

void SOLVGS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL) {
  iterate<false>(AS, AN, AP, AE, AW, B, X, NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
}

void SOLVSR(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL) {
  iterate<true>(AS, AN, AP, AE, AW, B, X, NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
}

}  // namespace solvers
