// NNN-NXxNY-omega.svg: SOR's factor sweep.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// SOR's factor sweep: its runs' iterations against omega beside the
// theory's prediction from rho(omega), and below them the true error at
// each run's stop; the timed run's factor and the optimal one marked. A
// grid without a sweep (no exact solution) says so instead.
std::string omega_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
