// NNN-NXxNY-convergence.svg: how each run's error fell.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// The three histories of error measures on one log scale, each solver's
// stopping level (solvers::kConvergence times its first measure) dashed and
// its final true error a star at its last iteration; beside each, in its
// colour, the true error of every iteration (its replay's, dotted) and the
// theory's asymptotic line from the first of them (thin). The legend names
// each run's outcome and iterations and what each solver's measure is. A
// grid whose runs made no iteration says so instead.
std::string convergence_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
