// NNN-NXxNY-spectrum.svg: the conjugate gradient's Ritz values.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// The conjugate gradient's Ritz values after each step, on a log scale,
// with the interior operator's extreme eigenvalues as lines. A grid
// without Ritz values says why instead.
std::string spectrum_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
