// The report's pages, to open in any browser: index.html, a table of every
// grid, and a page of each grid's own with its pictures. Plain HTML and CSS,
// nothing loaded from anywhere but the directory itself.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "report/json.h"
#include "report/record.h"
#include "report/summaries.h"

namespace report {

// Both pages open with the session's facts (version, start, processor, the
// build) and a key to their words and marks. Their pictures link to
// themselves; one named in `missing`, a picture that could not be written,
// is named on the page instead, and not linked.

// The session's pictures, as far as they are written by then, and a table
// of every grid so far: three rows a grid (one a solver) with each run's
// outcome, iterations, error reduction, milliseconds, the screen's CPU
// seconds and largest true error; the best figure of a column within a grid
// marked among the runs that converged; each grid linked to its own page.
// Handed to `put` a grid at a time.
void index_page(const SessionFacts& facts, const Summaries& grids,
                const std::set<std::string>& missing,
                const std::function<void(std::string_view)>& put);

// One grid's page: its rows of the table and its pictures.
std::string grid_page(const SessionFacts& facts, const GridRecord& grid,
                      const std::set<std::string>& missing);

}  // namespace report
