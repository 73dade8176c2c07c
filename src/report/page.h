// The report's pages, to open in any browser: index.html, a table of every
// grid, and a page of each grid's own with its pictures. Plain HTML and CSS,
// nothing loaded from anywhere but the directory itself.
#pragma once

#include <string>
#include <vector>

#include "report/json.h"
#include "report/record.h"

namespace report {

// The session's facts and the session's pictures on top, as far as they are
// written by then, and a table of every grid so far: three rows a grid (one
// a solver) with its iterations, error reduction, seconds and largest true
// error, the best figure of each column within a grid marked, each grid
// linked to its own page.
std::string index_page(const SessionFacts& facts, const std::vector<GridRecord>& grids);

// One grid's page: its rows of the table and its pictures.
std::string grid_page(const GridRecord& grid);

}  // namespace report
