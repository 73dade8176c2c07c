// The VIS: twelve strided primitives on single-precision vectors. Each makes
// one pass in ascending element order; element i (i = 1..N) of a vector X is
// the element 1 + (i-1)*INCX places from the one passed, counting that one as
// place 1. Stride 0 uses one element throughout; a negative stride runs
// towards lower addresses from the element passed (no BLAS start adjustment).
// N = 0 touches nothing. An output may be the same vector as an input.
#pragma once

#include "pc/integer.h"

namespace vis {

// Form Z := X + Y.
void VADD(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
// Form Z := X - Y.
void VSUB(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
// Form Z := X * Y, element by element.
void VMUL(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
// Form Z := X / Y, element by element.
void VDIV(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
// Form Y := A*X. A is read once, so it may be an element of X.
void VSCAL(float A, const float* X, i16 INCX, float* Y, i16 INCY, i16 N);
// Form Z := A*X + Y, the product exact and the sum rounded at 64-bit
// precision before the single-precision store.
void VAXPY(float A, const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ,
           i16 N);
// Form S := sum of X(i)*Y(i), summed at 64-bit precision and rounded once.
// N = 0 leaves S as it was.
void VDOT(float& S, const float* X, i16 INCX, const float* Y, i16 INCY, i16 N);
// Form Y := X bit for bit, front to back, never through the floating-point
// unit; stride 0 for X fills Y with X(1).
void VCOPY(const float* X, i16 INCX, float* Y, i16 INCY, i16 N);
// IDX := the first element of largest magnitude.
void VIAMAX(i16& IDX, const float* X, i16 INCX, i16 N);
// IDX := the first element of smallest magnitude.
void VIAMIN(i16& IDX, const float* X, i16 INCX, i16 N);
// IDX := the first largest element.
void VIMAX(i16& IDX, const float* X, i16 INCX, i16 N);
// IDX := the first smallest element.
void VIMIN(i16& IDX, const float* X, i16 INCX, i16 N);

}  // namespace vis
