// The VIS: twelve strided primitives on single-precision vectors. Each makes
// one pass in ascending element order; element i (i = 1..N) of a vector X is
// the element 1 + (i-1)*INCX places from the one passed, counting that one as
// place 1. Stride 0 uses one element throughout; a negative stride runs
// towards lower addresses from the element passed (no BLAS start adjustment).
// N = 0 touches nothing. An output may be the same vector as an input.
#pragma once

#include <cstdint>

namespace vis {

using i16 = std::int16_t;

void VADD(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
void VSUB(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
void VMUL(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
void VDIV(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N);
void VSCAL(float A, const float* X, i16 INCX, float* Y, i16 INCY, i16 N);
void VAXPY(float A, const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ,
           i16 N);
void VDOT(float& S, const float* X, i16 INCX, const float* Y, i16 INCY, i16 N);
void VCOPY(const float* X, i16 INCX, float* Y, i16 INCY, i16 N);
void VIAMAX(i16& IDX, const float* X, i16 INCX, i16 N);
void VIAMIN(i16& IDX, const float* X, i16 INCX, i16 N);
void VIMAX(i16& IDX, const float* X, i16 INCX, i16 N);
void VIMIN(i16& IDX, const float* X, i16 INCX, i16 N);

}  // namespace vis
