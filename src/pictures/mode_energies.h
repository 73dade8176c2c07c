// NNN-NXxNY-modes.svg: each run's error in the sine modes.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// A row a run of small maps of the energy of each mode (i across, j up) of
// x_k - x* at the iterations where it was taken, on one logarithmic scale,
// each with mode (1, 1)'s share below it. A grid whose runs have no modes
// says why instead.
std::string modes_svg(const analysis::AnalysedGrid& grid);

// "k = 64", or at the run's stop "stop: 1033".
std::string iteration_label(const analysis::Modes& at, bool stop);

}  // namespace pictures
