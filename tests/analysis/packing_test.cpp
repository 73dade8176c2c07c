// Packing: a grid and the session's summaries unpack to what was packed,
// every field, and bytes cut short are refused, never read past.
#include "analysis/packing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "analysed_grid.h"

namespace {

// Every field comes back: the grid compares equal field by field, its
// vectors included (a field added to a grid but not packed would differ).
TEST(Packing, AGridAndTheSummariesComeBackWhole) {
  for (const Shape shape : {Shape{3, 3}, Shape{12, 9}}) {
    const analysis::AnalysedGrid& grid = analysed(shape).grid;
    ASSERT_FALSE(grid.analysis.omega_sweep.empty()) << named(shape);
    ASSERT_FALSE(grid.analysis.runs[2].ritz_max.empty()) << named(shape);
    EXPECT_TRUE(analysis::unpacked_grid(analysis::packed(grid)) == grid) << named(shape);
  }
  analysis::Summaries grids;
  for (int number = 1; number <= 600; ++number) {  // more than one piece's worth
    analysis::GridSummary summary = analysis::summary_of(analysed({12, 9}).grid);
    summary.number = number;
    summary.runs[number % 3].max_error.reset();
    grids.push_back(summary);
  }
  std::string bytes;
  int pieces = 0;
  analysis::pack(grids, [&](std::string_view piece) { bytes += piece, ++pieces; });
  EXPECT_GT(pieces, 1);
  EXPECT_TRUE(analysis::unpacked_summaries(bytes) == grids);
  EXPECT_TRUE(analysis::unpacked_summaries("").empty());
}

TEST(Packing, BytesCutShortOrTooLongAreRefused) {
  const std::string bytes = analysis::packed(analysed({3, 3}).grid);
  for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, bytes.size() / 2, bytes.size() - 1})
    EXPECT_THROW(analysis::unpacked_grid(std::string_view(bytes).substr(0, cut)),
                 std::runtime_error)
        << cut;
  EXPECT_THROW(analysis::unpacked_grid(bytes + "x"), std::runtime_error);
  std::string summaries;
  analysis::pack({analysis::summary_of(analysed({3, 3}).grid)},
                 [&](std::string_view piece) { summaries += piece; });
  summaries.pop_back();
  EXPECT_THROW(analysis::unpacked_summaries(summaries), std::runtime_error);
}

}  // namespace
