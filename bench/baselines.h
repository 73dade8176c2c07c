// The three methods without screen, keyboard or primitive calls, to measure
// what the solvers' structure costs: (a) with the solvers' own arithmetic
// (64-bit intermediates, single-precision storage) in the plain row-by-row order,
// (b) in plain single precision, (w) Gauss-Seidel and SOR with the solvers'
// own arithmetic and their wavefront order of the interior pass. Each returns
// its iteration count.
#pragma once

#include "solvers/band.h"

namespace bench {

using solvers::BandView;

int gauss_seidel_same_arithmetic(const BandView& s, float* x, float omega);
int gauss_seidel_single(const BandView& s, float* x, float omega);
int gauss_seidel_wavefront(const BandView& s, float* x, float omega);
int conjugate_gradient_same_arithmetic(const BandView& s, float* x, float* r, float* p, float* ap);
int conjugate_gradient_single(const BandView& s, float* x, float* r, float* p, float* ap);

}  // namespace bench
