// The grid's system solved directly in double precision, as one would:
// the interior system is symmetric positive definite, so a Cholesky
// factorisation of its band, ordered along the grid's shorter side (LAPACK's
// dpbsv, n·b² for n unknowns and a bandwidth of b), and, for the model
// problem's constant stencil, the fast Poisson solver with the 2-D
// discrete sine transform (sine_transform.h: FFTW's RODFT00, n·log n).
#pragma once

#include <optional>
#include <vector>

#include "solvers/band.h"

namespace analysis {

struct DirectMethod {
  const char* method;  // as the report names it, with its cost law
  // x over the nodes, the boundary's given values included; empty when
  // the method does not apply or fails (a system not positive definite).
  std::vector<double> (*solve)(const solvers::BandView& system);
};

// The band Cholesky, then the sine transform.
const std::vector<DirectMethod>& direct_methods();

std::vector<double> band_cholesky(const solvers::BandView& system);
// Only for the model problem's stencil (4 on the diagonal, -1 beside it
// inside, boundary rows x = B): empty for any other system.
std::vector<double> sine_transform_solve(const solvers::BandView& system);

}  // namespace analysis
