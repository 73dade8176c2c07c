// The study's results as lines of text on standard output: a heading for
// each grid, then a row for each run, written as each run ends; a figure
// that a run cut short by its budget extrapolates is marked ~.
#pragma once

#include <string>

#include "study/results.h"

namespace study {

std::string grid_heading(const GridResult& grid);
std::string column_heading();
std::string run_row(const RunResult& run);

}  // namespace study
