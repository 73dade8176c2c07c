// The three methods without screen, keyboard or primitive calls, to measure
// what the solvers' structure costs: (a) with the solvers' own arithmetic
// (64-bit intermediates, single-precision storage, the same visiting order),
// (b) in plain single precision. Each returns its iteration count.
#pragma once

#include "solvers/band.h"

namespace bench {

struct System {
  const float *AS, *AN, *AP, *AE, *AW, *B;
  int NX, NY, NXY;
};

int gauss_seidel_same_arithmetic(const System& s, float* x, float omega);
int gauss_seidel_single(const System& s, float* x, float omega);
int conjugate_gradient_same_arithmetic(const System& s, float* x, float* r, float* p, float* ap);
int conjugate_gradient_single(const System& s, float* x, float* r, float* p, float* ap);

}  // namespace bench
