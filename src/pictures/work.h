// NNN-NXxNY-work.svg: true error against time.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace pictures {

// The true error of each run's every iteration (its replay's) against its
// seconds, iteration k of n at the run's seconds times k/n, per solver; the
// direct solve a star at its seconds and its exact answer, 0 on the floor;
// and the level at which the page ranks the runs at equal accuracy.
std::string work_svg(const analysis::AnalysedGrid& grid);

}  // namespace pictures
