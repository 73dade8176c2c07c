// The grid page's theory beside its measurement: each run's factor and
// iterations as the theory predicts them and as measured, both of the true
// error's fall to the stopping factor of its start; what the stopping test
// took beside them; SOR at the optimal factor; the sweep's best factors;
// and the condition number the conjugate gradient saw.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace documents {

std::string theory_tables(const analysis::AnalysedGrid& grid);

// "Hestenes-Stiefel", "SOR, omega 1.5", ...; "(pre-asymptotic)" after a
// run that is not in its asymptotic regime.
std::string run_name(const analysis::AnalysedGrid& grid, int s);

}  // namespace documents
