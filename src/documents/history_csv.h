// NNN-NXxNY-history.csv: a grid's histories for spreadsheets.
#pragma once

#include <string>

#include "analysis/analysis.h"

namespace documents {

// A header line and one row per iteration of the grid's longest run: the
// iteration, then for each solver its error measure (ERRN) and its true
// error, empty past the run's end or where the true error is unknown.
// Numbers are the shortest decimals that read back to the same value, with
// a decimal point whatever the locale.
std::string history_csv(const analysis::AnalysedGrid& grid);

}  // namespace documents
