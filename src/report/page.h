// index.html: the session's report as one page to open in any browser.
#pragma once

#include <string>
#include <vector>

#include "report/record.h"

namespace report {

// A table of every grid so far, three rows a grid (one a solver) with its
// iterations, error reduction, seconds and largest true error, the best
// figure of each column within a grid marked; each grid's pictures under its
// rows, and the session's pictures on top, as far as they are written by
// then. Plain HTML and CSS, nothing loaded from anywhere but the directory
// itself.
std::string index_page(const std::vector<GridRecord>& grids);

}  // namespace report
