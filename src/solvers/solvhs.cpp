// Hestenes-Stiefel conjugate gradient, written only in VIS calls: every
// vector operation, the band product included, is one primitive over a whole
// vector or over one shifted by 1 or by NX elements.
#include <cmath>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"
#include "solvers/band.h"
#include "solvers/observer.h"
#include "solvers/solvers.h"
#include "vis/vis.h"

namespace solvers {
namespace {

using namespace vis;

const float kZero = 0.0f;

// W := W + A*V, band by band in the order AS, AN, AP, AE, AW, each band's
// products stored in WK4 before they are added.
void add_band_product(const BandView& A, const float* V, float* W, float* WK4) {
  const i16 NX = static_cast<i16>(A.NX), NXY = static_cast<i16>(A.NXY);
  const i16 rows_apart = static_cast<i16>(NXY - NX), next_apart = static_cast<i16>(NXY - 1);
  VMUL(A.AS + NX, 1, V, 1, WK4 + NX, 1, rows_apart);  // AS(k)*V(k-NX)
  VADD(W + NX, 1, WK4 + NX, 1, W + NX, 1, rows_apart);
  VMUL(A.AN, 1, V + NX, 1, WK4, 1, rows_apart);  // AN(k)*V(k+NX)
  VADD(W, 1, WK4, 1, W, 1, rows_apart);
  VMUL(A.AP, 1, V, 1, WK4, 1, NXY);  // AP(k)*V(k)
  VADD(W, 1, WK4, 1, W, 1, NXY);
  VMUL(A.AE, 1, V + 1, 1, WK4, 1, next_apart);  // AE(k)*V(k+1)
  VADD(W, 1, WK4, 1, W, 1, next_apart);
  VMUL(A.AW + 1, 1, V, 1, WK4 + 1, 1, next_apart);  // AW(k)*V(k-1)
  VADD(W + 1, 1, WK4 + 1, 1, W + 1, 1, next_apart);
}

}  // namespace

ConjugateGradient::ConjugateGradient(const BandView& A, float* X, float* WK1, float* WK2,
                                     float* WK3, float* WK4)
    : A_(A), X_(X), r_(WK1), p_(WK2), Ap_(WK3), scratch_(WK4) {}

bool ConjugateGradient::start() {
  const i16 NXY = static_cast<i16>(A_.NXY);
  BETA = 0.0f;
  VCOPY(&kZero, 0, p_, 1, NXY);  // p = 0
  i16 index = 1;
  VIAMIN(index, A_.AP, 1, NXY);
  if (std::fabs(A_.AP[index - 1]) < kSingular) return false;
  VDIV(A_.B, 1, A_.AP, 1, X_, 1, NXY);  // x = B/AP
  return true;
}

float ConjugateGradient::residual(bool first) {
  const i16 NXY = static_cast<i16>(A_.NXY);
  if (first) {  // r = A*x - B
    VCOPY(&kZero, 0, r_, 1, NXY);
    VSUB(r_, 1, A_.B, 1, r_, 1, NXY);
    add_band_product(A_, X_, r_, scratch_);
  } else {  // r = r + alpha*Ap, the recursive residual
    VAXPY(ALPHA, Ap_, 1, r_, 1, r_, 1, NXY);
  }
  i16 index = 1;
  VIAMAX(index, r_, 1, NXY);
  return std::fabs(r_[index - 1]);  // largest residual
}

bool ConjugateGradient::direction(bool first) {
  const i16 NXY = static_cast<i16>(A_.NXY);
  if (!first) {  // beta = (r.Ap)/pAp
    float rap = 0.0f;
    VDOT(rap, r_, 1, Ap_, 1, NXY);
    BETA = rap / PAP;
  }
  VSCAL(BETA, p_, 1, p_, 1, NXY);  // p = beta*p - r
  VSUB(p_, 1, r_, 1, p_, 1, NXY);
  VCOPY(&kZero, 0, Ap_, 1, NXY);  // Ap
  add_band_product(A_, p_, Ap_, scratch_);
  VDOT(PAP, p_, 1, Ap_, 1, NXY);  // pAp = p.Ap
  if (std::fabs(PAP) < kSingular) return false;
  float pr = 0.0f;
  VDOT(pr, p_, 1, r_, 1, NXY);  // alpha = -(p.r)/pAp
  ALPHA = -(pr / PAP);
  return true;
}

void ConjugateGradient::advance() {
  VAXPY(ALPHA, p_, 1, X_, 1, X_, 1, static_cast<i16>(A_.NXY));  // x = x + alpha*p
}

void SOLVHS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* XHSV, float* WK1, float* WK2, float* WK3, float* WK4, i16 NX,
            i16 NXY, float& ERR0, float& ERRN, console::Line& LINE, i16& IFAIL) {
  // Every ending but convergence leaves its message and an empty row.
  auto end = [&](i16 code, std::string_view message, bool clear_row) {
    IFAIL = code;
    if (clear_row) console::CLRLIN();
    console::PUTTXT(message);
    console::PUTTXT("<");
  };
  if (NXY <= NX || NX < 3 || NXY < 9) return end(1, "input error!<", false);
  // NY is not passed: the grid's rows are as many as NX divides into NXY.
  // WK1 is the residual r, WK2 the direction p, WK3 the product Ap, WK4 scratch.
  ConjugateGradient cg({AS, AN, AP, AE, AW, B, NX, NXY / NX, NXY}, XHSV, WK1, WK2, WK3, WK4);
  IFAIL = 0;
  if (!cg.start()) return end(2, "matrix is singular!<", false);

  for (i16 ITER = 1; ITER <= iteration_limit(NXY); ++ITER) {
    if (console::KEYHIT(0) != 0) return end(4, "operator break!<", true);
    ERRN = cg.residual(ITER == 1);
    measured(ERRN);
    if (ITER == 1) ERR0 = ERRN;
    if (stops(ERRN, ERR0)) return;
    if (!cg.direction(ITER == 1)) return end(2, "matrix is singular!<", false);
    stepped(cg.ALPHA, cg.BETA);
    show_progress(ITER, ERRN, LINE);
    cg.advance();
  }
  end(3, "convergence was not achieved!<", true);
}

}  // namespace solvers
