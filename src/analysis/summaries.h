// The summaries of a session's grids, in order, which grow with it: one a
// grid, kept in blocks of their own, so that the session's memory grows by
// a summary a grid, without a copy of them all as they grow.
#pragma once

#include <deque>
#include <optional>

#include "analysis/analysis.h"
#include "record/record.h"

namespace analysis {

// What the session's files show of a run: its record's figures, how far
// its answer is from the truth and its laws.
struct RunSummary : record::RunRecord, Accuracy, RunLaws {
  bool operator==(const RunSummary&) const = default;
};

// What the session's files show of a grid: its sizes and its three runs'
// figures, the histories, solutions and analysis left out. A session keeps
// one a grid, so that its memory grows with its grids by no more than
// these few figures.
struct GridSummary : record::Grid {
  RunSummary runs[3];
  bool exact_known = false;  // whether the direct solve found the exact solution
  double kappa = 0;          // the interior operator's condition number, by the theory
  std::optional<Discretisation> discretisation;
  bool operator==(const GridSummary&) const = default;
};

// The summary the session keeps of an analysed grid.
GridSummary summary_of(const AnalysedGrid& grid);

using Summaries = std::deque<GridSummary>;

}  // namespace analysis
