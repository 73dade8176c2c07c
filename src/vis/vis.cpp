// The twelve vector primitives.
#include "vis/vis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>

namespace vis {
namespace {

// Z(i) = op(X(i), Y(i)) for i = 1..N. Each Z(i) is stored after X(i) and Y(i)
// are read, so Z may be X or Y. Unit strides take a loop the compiler can
// vectorize; it computes the same correctly rounded results. Inlined into
// each primitive, it is built again for every instruction set the primitive
// is cloned for (WIDE_WHERE_THERE).
template <typename Op>
[[gnu::always_inline]] inline void elementwise(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N,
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

// Four elements side by side, and four places.
using Lanes = float __attribute__((vector_size(16)));
using Places = std::int32_t __attribute__((vector_size(16)));

// The keys of the searches, of one element and of four.
struct Magnitude {
  float operator()(float x) const { return std::fabs(x); }
  Lanes operator()(Lanes x) const { return reinterpret_cast<Lanes>(reinterpret_cast<Places>(x) & 0x7FFFFFFF); }
};
struct Value {
  float operator()(float x) const { return x; }
  Lanes operator()(Lanes x) const { return x; }
};
// Whether the first key beats the second (a mask of -1 and 0 for four).
struct Greater {
  bool operator()(float a, float b) const { return a > b; }
  Places operator()(Lanes a, Lanes b) const { return a > b; }
};
struct Less {
  bool operator()(float a, float b) const { return a < b; }
  Places operator()(Lanes a, Lanes b) const { return a < b; }
};

// The first element whose key `better` prefers to the keys of all before
// it; IDX is its subscript 1 + (position-1)*INCX in 16-bit arithmetic.
// Along a contiguous vector whose first key is a number, the elements are
// searched sixteen side by side, each lane keeping the first of its best, and
// the lanes' bests then compared, the earliest of equal ones winning: the
// same element as one pass in order finds (a NaN is never preferred).
template <typename Key, typename Better>
void search(i16& IDX, const float* X, i16 INCX, i16 N, Key key, Better better) {
  if (N == 0) return;
  const std::ptrdiff_t step = INCX;
  float extreme = key(X[0]);
  int position = 1, k = 2;
  // Four groups of lanes, so that no group waits for the last one's choice.
  constexpr int kGroups = 4, kLanes = sizeof(Lanes) / sizeof(float), kSide = kGroups * kLanes;
  if (INCX == 1 && !std::isnan(extreme) && N > kSide) {
    Lanes best[kGroups];
    Places at[kGroups], place[kGroups];
    for (int g = 0; g < kGroups; ++g)
      for (int lane = 0; lane < kLanes; ++lane)
        best[g][lane] = extreme, at[g][lane] = 1, place[g][lane] = k + g * kLanes + lane;
    for (; k + kSide - 1 <= N; k += kSide)
      for (int g = 0; g < kGroups; ++g) {
        Lanes candidate;
        std::memcpy(&candidate, X + k - 1 + g * kLanes, sizeof candidate);
        candidate = key(candidate);
        const Places taken = better(candidate, best[g]);
        best[g] = reinterpret_cast<Lanes>((reinterpret_cast<Places>(candidate) & taken) |
                                          (reinterpret_cast<Places>(best[g]) & ~taken));
        at[g] = (place[g] & taken) | (at[g] & ~taken);
        place[g] += kSide;
      }
    for (int g = 0; g < kGroups; ++g)
      for (int lane = 0; lane < kLanes; ++lane)
        if (better(best[g][lane], extreme) ||
            (best[g][lane] == extreme && at[g][lane] < position)) {
          extreme = best[g][lane];
          position = at[g][lane];
        }
  }
  for (std::ptrdiff_t x = (k - 1) * step; k <= N; ++k, x += step) {
    const float candidate = key(X[x]);
    if (better(candidate, extreme)) {
      extreme = candidate;
      position = k;
    }
  }
  IDX = static_cast<i16>(1 + (position - 1) * INCX);
}

}  // namespace

// The element-wise primitives, built for the wider vector instructions too
// and chosen by the processor when the program starts: each operation
// rounds the same in either. Other processors build them once.
#if defined(__x86_64__)
#define WIDE_WHERE_THERE __attribute__((target_clones("avx2", "default")))
#else
#define WIDE_WHERE_THERE
#endif

WIDE_WHERE_THERE void VADD(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x + y; });
}

WIDE_WHERE_THERE void VSUB(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x - y; });
}

WIDE_WHERE_THERE void VMUL(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x * y; });
}

WIDE_WHERE_THERE void VDIV(const float* X, i16 INCX, const float* Y, i16 INCY, float* Z, i16 INCZ, i16 N) {
  elementwise(X, INCX, Y, INCY, Z, INCZ, N, [](float x, float y) { return x / y; });
}

WIDE_WHERE_THERE void VSCAL(float A, const float* X, i16 INCX, float* Y, i16 INCY, i16 N) {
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
    if (INCY == 1) {  // a block of copies of it, copied over Y block by block
      constexpr int kBlock = 64;
      std::uint32_t block[kBlock];
      std::fill_n(block, kBlock, bits);
      for (int i = 0; i < N; i += kBlock)
        std::memcpy(Y + i, block, sizeof(float) * static_cast<std::size_t>(std::min(kBlock, N - i)));
      return;
    }
    for (int i = 0; i < N; ++i, y += stepy) store(Y + y, bits);
    return;
  }
  for (int i = 0; i < N; ++i, x += stepx, y += stepy) store(Y + y, bits_of(X + x));
}

void VIAMAX(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, Magnitude{}, Greater{});
}

void VIAMIN(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, Magnitude{}, Less{});
}

void VIMAX(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, Value{}, Greater{});
}

void VIMIN(i16& IDX, const float* X, i16 INCX, i16 N) {
  search(IDX, X, INCX, N, Value{}, Less{});
}

}  // namespace vis
