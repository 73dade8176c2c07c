// The grid page's cost at equal accuracy: each run, continued past its
// stop, to each true error from 1e-1 to 1e-4, the solvers ranked at each
// level, and the direct solves beside them.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace documents {

std::string equal_accuracy(const analysis::AnalysedGrid& grid);

}  // namespace documents
