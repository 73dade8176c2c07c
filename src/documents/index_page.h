// index.html: the page of the whole session.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "analysis/summaries.h"
#include "record/facts.h"

namespace documents {

// The session's facts and the key, a link to session.json, the session's
// pictures as far as they are written by then, and a table of every grid
// so far: three rows a grid (one a solver) with each run's outcome, iterations, error reduction,
// milliseconds, the screen's CPU seconds and largest true error; the best
// figure of a column within a grid marked among the runs that converged;
// each grid linked to its own page. A file named in `missing` could not be
// written and is named instead of linked. Handed to `put` a grid at a time.
void index_page(const record::SessionFacts& facts, const analysis::Summaries& grids,
                const std::set<std::string>& missing,
                const std::function<void(std::string_view)>& put);

}  // namespace documents
