// The summaries of a session's grids: each keeps its grid's figures.
#include "analysis/summaries.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "analysed_grid.h"

namespace {

// The summary a session keeps of a grid: its figures, and no memory of its
// own, so that a long session's memory grows by a summary a grid.
TEST(Summaries, ASummaryKeepsItsGridsFigures) {
  static_assert(std::is_trivially_copyable_v<analysis::GridSummary>);
  const analysis::AnalysedGrid grid = assessed_grid({10, 10}, 4);
  const analysis::GridSummary summary = analysis::summary_of(grid);
  EXPECT_EQ(summary.number, 4);
  EXPECT_EQ(summary.nx, 10);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(summary.runs[s].iterations, grid.record.runs[s].iterations) << s;
    EXPECT_EQ(summary.runs[s].seconds, grid.record.runs[s].seconds) << s;
    EXPECT_EQ(summary.runs[s].max_error, grid.analysis.runs[s].max_error) << s;
    EXPECT_EQ(summary.runs[s].residual, grid.analysis.runs[s].residual) << s;
  }
  EXPECT_TRUE(summary.exact_known);
}

}  // namespace
