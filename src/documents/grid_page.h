// NNN-NXxNY.html: a grid's own page.
#pragma once

#include <set>
#include <string>

#include "analysis/analysis.h"
#include "record/facts.h"

namespace documents {

// The session's facts and the key, the grid's rows of the table, its
// theory beside its measurement, the cost of each run at equal accuracy,
// and its pictures; one named in `missing` could not be written and is
// named instead.
std::string grid_page(const record::SessionFacts& facts, const analysis::AnalysedGrid& grid,
                      const std::set<std::string>& missing);

}  // namespace documents
