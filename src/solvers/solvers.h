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

// Hestenes-Stiefel conjugate gradient in VIS calls; the error measure is the
// largest residual. IFAIL: 0 converged, 1 input error, 2 singular, 3 limit,
// 4 break.
void SOLVHS(const float* AS, const float* AN, const float* AP, const float* AE, const float* AW,
            const float* B, float* XHSV, float* WK1, float* WK2, float* WK3, float* WK4, i16 NX,
            i16 NXY, float& ERR0, float& ERRN, console::Line& LINE, i16& IFAIL);

// The progress row: "iteration=", the count, "  error=" and ERRN.
void show_progress(i16 iteration, float ERRN, console::Line& LINE);

}  // namespace solvers
