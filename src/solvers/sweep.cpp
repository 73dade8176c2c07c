// Gauss-Seidel and SOR: the same five passes over the nodes, SOR adding one
// relaxation step at every node.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"
#include "solvers/band.h"
#include "solvers/observer.h"
#include "solvers/solvers.h"

namespace solvers {
namespace {

// The relaxation step's two factors, omega and 1 - omega, at 64-bit
// precision; Gauss-Seidel never reads them.
struct Relaxation {
  long double omega, complement;
  explicit Relaxation(float factor)
      : omega(factor), complement(static_cast<long double>(1.0f - factor)) {}
};

// The neighbour terms that a node's update subtracts, per pass.
struct Terms {
  bool S, N, E, W;
};
constexpr Terms kInterior{true, true, true, true};
constexpr Terms kFirstRow{false, true, true, true};
constexpr Terms kFirstNode{false, true, true, false};  // node 1 has no W partner
constexpr Terms kLastRow{true, false, true, true};
constexpr Terms kLastNode{true, false, false, true};  // node NXY has no E partner
constexpr Terms kFirstColumn{true, true, true, false};
constexpr Terms kLastColumn{true, true, false, true};

// New value of node k (0-based) from B(k), the terms named, in the order
// S, N, E, W, and AP(k), at 64-bit precision and rounded once when stored;
// ERRN grows to the node's change.
template <bool kRelax, Terms kTerms>
inline void update(const BandView& A, const Relaxation& relax, float* X, int k, float& ERRN) {
  const float old = X[k];
  long double value = A.B[k];
  if constexpr (kTerms.S) value -= static_cast<long double>(A.AS[k]) * X[k - A.NX];
  if constexpr (kTerms.N) value -= static_cast<long double>(A.AN[k]) * X[k + A.NX];
  if constexpr (kTerms.E) value -= static_cast<long double>(A.AE[k]) * X[k + 1];
  if constexpr (kTerms.W) value -= static_cast<long double>(A.AW[k]) * X[k - 1];
  X[k] = static_cast<float>(value / A.AP[k]);
  if constexpr (kRelax)  // x = omega*x + (1-omega)*old
    X[k] = static_cast<float>(relax.omega * X[k] + relax.complement * old);
  const float change = std::fabs(X[k] - old);
  if (change > ERRN) ERRN = change;
}

// The interior pass over R rows at a time, as a wavefront. Node (I, J) reads
// the new values of its S and W neighbours and the old values of its N and E
// neighbours. With each row one column behind the row before it, the R nodes
// (s, J), (s-1, J+1), ..., (s-R+1, J+R-1) of one diagonal read none of each
// other's values, and each sees exactly what the row-by-row order gives it,
// so they are R independent chains that the processor overlaps. ERRN is a
// maximum, which does not depend on the order the changes come in (a NaN
// change is never taken). The rows left over at the bottom go row by row.
template <bool kRelax, int R>
void interior_wavefront(const BandView& A, const Relaxation& relax, float* X, float& ERRN) {
  const int NX = A.NX, columns = NX - 2, last_row = A.NY - 1;
  int J = 2;
  for (; J + R - 1 <= last_row; J += R) {
    // Diagonal s holds column offset s - r of row J + r (node (s - r + 2, J + r)).
    const int first = (J - 1) * NX + 1;  // node (2, J), 0-based
    auto node = [&](int s, int r) { return first + r * NX + s - r; };
    auto partial_diagonal = [&](int s) {  // only the nodes that exist
      for (int r = 0; r < R; ++r)
        if (s - r >= 0 && s - r < columns)
          update<kRelax, kInterior>(A, relax, X, node(s, r), ERRN);
    };
    const int diagonals = columns + R - 1;
    int s = 0;
    for (; s < std::min(R - 1, diagonals); ++s) partial_diagonal(s);
    for (; s < columns; ++s)
      for (int r = 0; r < R; ++r) update<kRelax, kInterior>(A, relax, X, node(s, r), ERRN);
    for (; s < diagonals; ++s) partial_diagonal(s);
  }
  for (; J <= last_row; ++J)
    for (int I = 2; I <= NX - 1; ++I)
      update<kRelax, kInterior>(A, relax, X, (J - 1) * NX + I - 1, ERRN);
}

constexpr int kWavefrontRows = 4;

// One iteration's sweep; returns its largest change.
template <bool kRelax>
float sweep(const BandView& A, const Relaxation& relax, float* X) {
  const int NX = A.NX, NY = A.NY, NXY = A.NXY;
  float ERRN = 0.0f;
  // 1: interior nodes, in the order of the wavefront.
  interior_wavefront<kRelax, kWavefrontRows>(A, relax, X, ERRN);
  // 2: first row.
  update<kRelax, kFirstNode>(A, relax, X, 0, ERRN);
  for (int I = 2; I <= NX; ++I) update<kRelax, kFirstRow>(A, relax, X, I - 1, ERRN);
  // 3: last row.
  for (int I = 1; I <= NX - 1; ++I)
    update<kRelax, kLastRow>(A, relax, X, (NY - 1) * NX + I - 1, ERRN);
  update<kRelax, kLastNode>(A, relax, X, NXY - 1, ERRN);
  // 4: first column between the rows.
  for (int J = 2; J <= NY - 1; ++J) update<kRelax, kFirstColumn>(A, relax, X, (J - 1) * NX, ERRN);
  // 5: last column between the rows.
  for (int J = 2; J <= NY - 1; ++J) update<kRelax, kLastColumn>(A, relax, X, J * NX - 1, ERRN);
  return ERRN;
}

template <bool kRelax>
void iterate(const BandView& A, const Relaxation& relax, float* X, float& ERR0, float& ERRN,
             console::Line& LINE, i16& IFAIL) {
  auto end = [&](i16 code, std::string_view message) {
    IFAIL = code;
    console::CLRLIN();
    console::PUTTXT(message);
  };
  for (int k = 0; k < A.NXY; ++k) {  // initial guess
    if (std::fabs(A.AP[k]) < kSingular) return end(1, "matrix is singular!<");
    X[k] = A.B[k] / A.AP[k];
  }
  IFAIL = 0;
  for (i16 n = 1; n <= iteration_limit(A.NXY); ++n) {
    if (console::KEYHIT(0) != 0) return end(2, "operator break!<");
    ERRN = sweep<kRelax>(A, relax, X);
    measured(ERRN);
    if (n == 1) ERR0 = ERRN;
    show_progress(n, ERRN, LINE);
    if (stops(ERRN, ERR0)) return;
  }
  end(3, "convergence was not achieved!<");
}

}  // namespace

float gauss_seidel_sweep(const BandView& A, float* X) {
  return sweep<false>(A, Relaxation(1.0f), X);
}

float sor_sweep(const BandView& A, float omega, float* X) {
  return sweep<true>(A, Relaxation(omega), X);
}

void SOLVGS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL) {
  iterate<false>({AS, AN, AP, AE, AW, B, NX, NY, NXY}, Relaxation(1.0f), X, ERR0, ERRN, LINE,
                 IFAIL);
}

void SOLVSR(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL) {
  sor_with_factor({AS, AN, AP, AE, AW, B, NX, NY, NXY}, kOmega, X, ERR0, ERRN, LINE, IFAIL);
}

void sor_with_factor(const BandView& A, float omega, float* X, float& ERR0, float& ERRN,
                     console::Line& LINE, i16& IFAIL) {
  iterate<true>(A, Relaxation(omega), X, ERR0, ERRN, LINE, IFAIL);
}

}  // namespace solvers
