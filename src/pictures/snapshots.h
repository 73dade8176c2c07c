// NNN-NXxNY-snapshots.svg: each run's error itself at a few iterations.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// A row a run of small maps of x_k - x* over the unknowns at the
// iterations where its modes were taken, signed, on one linear scale for
// all, each with its largest |x_k - x*| below it: the rough error vanishes,
// the smooth hump stays. A grid whose runs have none says why instead.
std::string snapshots_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
