// The part of a grid's page that says why the runs slow down: each run's
// error in the sine modes at its start and its stop, what the model
// problem's factors make of it, x*'s own distance from the continuous
// problem's solution, and where each run's iterating stopped paying.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace documents {

// The section's HTML, with the grid's own figures; a grid without an exact
// solution says that it has none to tell it by.
std::string why_they_slow_down(const analysis::AnalysedGrid& grid);

}  // namespace documents
