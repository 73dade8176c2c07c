// The twelve vector primitives.
#include "vis/vis.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace vis {
namespace {

// Z(i) = op(X(i), Y(i)) for i = 1..N. Each Z(i) is stored after X(i) and Y(i)
// are read, so Z may be X or Y. Unit strides take a loop the compiler can
// vectorize; it computes the same correctly rounded results.
template <typename Op>
void elementwise(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N,
                 Op op) {
  if (N == 0) return;
  if (INCX == 1 && INCY == 1 && INCZ == 1) {
    // In place, Z(i) depends on its own element only: say so to the compiler.
    if (Z == X) {
      for (int i = 0; i < N; ++i) Z[i] = op(Z[i], Y[i]);
    } else if (Z == Y) {
      for (int i = 0; i < N; ++i) Z[i] = op(X[i], Z[i]);
    } else {
      for (int i = 0; i < N; ++i) Z[i] = op(X[i], Y[i]);
    }
    return;
  }
  const std::ptrdiff_t stepx = INCX, stepy = INCY, stepz = INCZ;
  std::ptrdiff_t x = 0, y = 0, z = 0;
  for (int i = 0; i < N; ++i, x += stepx, y += stepy, z += stepz) Z[z] = op(X[x], Y[y]);
}

// The first element whose key `better` prefers to the keys of all before
// it; IDX is its subscript 1 + (position-1)*INCX in 16-bit arithmetic.
template <typename Key, typename Better>
void search(i16& IDX, const float* X, i16 INCX, i16 N, Key key, Better better) {
  if (N == 0) return;
  const std::ptrdiff_t step = INCX;
  float extreme = key(X[0]);
  int position = 1;
  std::ptrdiff_t x = step;
  for (int k = 2; k <= N; ++k, x += step) {
    const float candidate = key(X[x]);
    if (better(candidate, extreme)) {
      extreme = candidate;
      position = k;
    }
  }
  IDX = static_cast<i16>(1 + (position - 1) * INCX);
}

const auto magnitude = [](float x) { return std::fabs(x); };
const auto value = [](float x) { return x; };
const auto greater = [](float a, float b) { return a > b; };
const auto less = [](float a, float b) { return a < b; };

}  // namespace

void VADD(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x + y; });
}

void VSUB(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x - y; });
}

void VMUL(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x * y; });
}

void VDIV(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x / y; });
}

void VSCAL(float A, const float* X, i16 INCX, float* Y, i16 INCY, i16 N) {
  elementwise(X, INCX, X, INCX, Y, INCY, N, [A](float x, float) { return A * x; });
}

void VAXPY(float A, const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ,
           i16 N) {
  const long double a = A;
  elementwise(X, INCX, Y, INCY, Z, INCZ, N,
              [a](float x, float y) { return static_cast<float>(a * x + y); });
}

void VDOT(float& S, const float* X, i16 INCX, const float* Y, i16 INCY, i16 N) {
  if (N == 0) return;
  long double sum = 0.0L;
  if (INCX == 1 && INCY == 1) {
    for (int i = 0; i < N; ++i) sum += static_cast<long double>(X[i]) * Y[i];
  } else {
    const std::ptrdiff_t stepx = INCX, stepy = INCY;
    std::ptrdiff_t x = 0, y = 0;
    for (int i = 0; i < N; ++i, x += stepx, y += stepy) sum += static_cast<long double>(X[x]) * Y[y];
  }
  S = static_cast<float>(sum);
}

void VCOPY(const float* X, i16 INCX, float* Y, i16 INCY, i16 N) {
  if (N == 0) return;
  auto bits_of = [](const float* from) {
    std::uint32_t bits;
    std::memcpy(&bits, from, sizeof bits);
    return bits;
  };
  auto store = [](float* to, std::uint32_t bits) { std::memcpy(to, &bits, sizeof bits); };
  if (INCX == 1 && INCY == 1) {  // one block
    for (int i = 0; i < N; ++i) store(Y + i, bits_of(X + i));
    return;
  }
  const std::ptrdiff_t stepx = INCX, stepy = INCY;
  std::ptrdiff_t x = 0, y = 0;
  if (INCX == 0) {  // a fill: X(1) read once is X(1) read N times, even if Y covers it
    const std::uint32_t bits = bits_of(X);
    for (int i = 0; i < N; ++i, y += stepy) store(Y + y, bits);
    return;
  }
  for (int i = 0; i < N; ++i, x += stepx, y += stepy) store(Y + y, bits_of(X + x));
}

void VIAMAX(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, magnitude, greater);
}

void VIAMIN(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, magnitude, less);
}

void VIMAX(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, value, greater);
}

void VIMIN(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, value, less);
}

}  // namespace vis
