// The three band solvers. Each starts from x(k) = B(k)/AP(k), allows NXY
// iterations, stops when ERRN < kConvergence*ERR0 (band.h), polls the
// keyboard at the start of every iteration (any key breaks the run), shows
// one progress line per iteration and reports its outcome in IFAIL with a
// message of its own.
#pragma once

#include "console/line.h"
#include "pc/integer.h"
#include "solvers/band.h"

namespace solvers {

// Gauss-Seidel. IFAIL: 0 converged, 1 singular, 2 break, 3 limit.
void SOLVGS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL);

// Successive over-relaxation with the factor kOmega (band.h); codes as SOLVGS.
void SOLVSR(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* X, i16 NX, i16 NY, i16 NXY, float& ERR0, float& ERRN,
            console::Line& LINE, i16& IFAIL);

// SOR with a relaxation factor of the caller's, the same code as SOLVSR's;
// codes as SOLVGS.
void sor_with_factor(const BandView& A, float omega, float* X, float& ERR0, float& ERRN,
                     console::Line& LINE, i16& IFAIL);

// One sweep of SOLVGS, and one of SOR with the factor omega, over X: the
// solvers' own iteration, for runs that go on past the stopping test.
// Each returns its ERRN.
float gauss_seidel_sweep(const BandView& A, float* X);
float sor_sweep(const BandView& A, float omega, float* X);

// SOLVHS's iteration in its parts, on the caller's x and work arrays, so
// that a run can go on past the stopping test in the solver's own
// arithmetic. An iteration is residual(), then direction(), then advance();
// `first` is true in the first iteration alone.
class ConjugateGradient {
 public:
  ConjugateGradient(const BandView& A, float* X, float* WK1, float* WK2, float* WK3, float* WK4);
  // p = 0 and x = B/AP; false, with x not written, when a diagonal is
  // below kSingular.
  bool start();
  // r = A*x - B on the first iteration, r + ALPHA*Ap after it; its
  // largest magnitude, the error measure.
  float residual(bool first);
  // BETA (after the first iteration), p = BETA*p - r, Ap, PAP and ALPHA;
  // false, with ALPHA not computed, when |PAP| is below kSingular.
  bool direction(bool first);
  void advance();  // x = x + ALPHA*p
  float ALPHA = 0.0f, BETA = 0.0f, PAP = 0.0f;

 private:
  BandView A_;
  float *X_, *r_, *p_, *Ap_, *scratch_;
};

// Hestenes-Stiefel conjugate gradient in VIS calls; the error measure is the
// largest residual. IFAIL: 0 converged, 1 input error, 2 singular, 3 limit,
// 4 break.
void SOLVHS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* XHSV, float* WK1, float* WK2, float* WK3, float* WK4, i16 NX,
            i16 NXY, float& ERR0, float& ERRN, console::Line& LINE, i16& IFAIL);

// The progress row: "iteration=", the count, "  error=" and ERRN.
void show_progress(i16 iteration, float ERRN, console::Line& LINE);

}  // namespace solvers
