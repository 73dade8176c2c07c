// NNN-NXxNY.html: a grid's own page.
#pragma once

#include <set>
#include <string>

#include "analysis/analysis.h"
#include "record/facts.h"

namespace documents {

// The session's facts and the key, links to the grid's JSON and CSV, the
// grid's rows of the table, its pictures, its theory beside its
// measurement, the cost of each run at equal accuracy and why the runs
// slow down; a file named in `missing` could not be written and is named
// instead.
std::string grid_page(const record::SessionFacts& facts, const analysis::AnalysedGrid& grid,
                      const std::set<std::string>& missing);

}  // namespace documents
