// The model problem's eigenvectors: over the unknowns of a grid, the
// interior operator's eigenvectors are the discrete sine modes
//   phi_ij(I, J) = 2/sqrt((NX-1)(NY-1)) sin(i pi (I-1)/(NX-1)) sin(j pi (J-1)/(NY-1)),
// i = 1..NX-2 across and j = 1..NY-2 up. Writing values in them is the 2-D
// discrete sine transform (DST-I), scaled here to be orthonormal, so that
// it is its own inverse and keeps the sum of squares.
#pragma once

#include <span>

namespace analysis {

// Replaces `values`, `rows` rows of `columns` values each (the unknowns of
// a grid with NX - 2 columns and NY - 2 rows, row J = 2 first), by their
// coefficients: mode (i, j) at (j-1)*columns + (i-1). Safe to call from
// several threads at once.
void sine_transform(std::span<double> values, int columns, int rows);

}  // namespace analysis
