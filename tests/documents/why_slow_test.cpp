// The part of a grid's page that says why the runs slow down: the shares
// of the modes and the discretisation error as the analysis found them,
// each run's verdict, and a grid without an exact solution.
#include "documents/why_slow.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "format/numbers.h"

namespace {

bool holds(const std::string& html, const std::string& words) {
  return html.find(words) != std::string::npos;
}

TEST(WhyTheySlowDown, TellsTheGridsOwnFigures) {
  const analysis::AnalysedGrid& grid = analysed({80, 80}).grid;
  const std::string html = documents::why_they_slow_down(grid);
  const analysis::Modes& gs = grid.analysis.runs[0].modes.back();
  const analysis::Modes& cg = grid.analysis.runs[2].modes.back();
  // The shares at the stops, as the modes give them.
  EXPECT_TRUE(holds(html, "<td>stop, 1033<td>" + format::percent(*gs.share_11) + "<td>"));
  EXPECT_TRUE(holds(html, "<td>stop, 112<td>" + format::percent(*cg.share_11) + "<td>"));
  EXPECT_TRUE(holds(html, "mode (1, 1) holds 99.6 % of its error")) << "Gauss-Seidel's";
  EXPECT_TRUE(holds(html, "mode (1, 1) holds 2.80 % of its error")) << "the conjugate gradient's";
  EXPECT_TRUE(holds(html, "(3, 2) 21.2 %, (2, 3) 21.2 %"));
  EXPECT_TRUE(holds(html, "Here it is 0.99842 (h = 1/79)"));
  // The discretisation error and where each run passed below it.
  const analysis::Discretisation& d = *grid.analysis.discretisation;
  EXPECT_TRUE(holds(html, "x* is 7.18e-03 from u at its worst, at node [" + std::to_string(d.at_I) +
                              ", " + std::to_string(d.at_J) + "]"));
  EXPECT_TRUE(holds(html, "3.14e-05 over the nodes a quarter of each side from the boundary"));
  const analysis::RunAnalysis& cg_run = grid.analysis.runs[2];
  ASSERT_TRUE(cg_run.below_discretisation_max && cg_run.below_discretisation_rms);
  EXPECT_LE(*cg_run.below_discretisation_max, 112) << "within the run";
  EXPECT_GT(*cg_run.below_discretisation_rms, 112) << "past its stop";
  EXPECT_TRUE(holds(html, "<td>112<td>4.26e-03<td>iteration " +
                              std::to_string(*cg_run.below_discretisation_max) +
                              "<td>iteration " +
                              std::to_string(*cg_run.below_discretisation_rms) +
                              ", past its stop\n"));
  const analysis::RunAnalysis& gs_run = grid.analysis.runs[0];
  ASSERT_TRUE(gs_run.below_discretisation_max.has_value());
  EXPECT_TRUE(holds(html, "Gauss-Seidel stopped 1.54e-01 from x*, 21.5 times x*'s own distance "
                          "from u: iterating to its stopping test was not enough; it would have "
                          "taken " +
                              std::to_string(*gs_run.below_discretisation_max) + " iterations."));
  EXPECT_TRUE(holds(html, "Hestenes-Stiefel was below x*'s own distance from u from iteration"));
  // Where the boundary jumps, and what is done there.
  EXPECT_TRUE(holds(html, "no interior equation reads a corner node"));
}

// Past the optimal factor, as on the 80 by 3 grid, SOR's modes all fall
// alike and the smooth ones no longer wait.
TEST(WhyTheySlowDown, SorPastItsOptimalFactor) {
  const std::string square = documents::why_they_slow_down(analysed({80, 80}).grid);
  EXPECT_TRUE(holds(square, "the smoothest's to 0.99525, but that is still the slowest"));
  EXPECT_TRUE(holds(square, "from the optimal factor 1.9235 on, all modes fall alike"));
  const std::string thin = documents::why_they_slow_down(analysed({80, 3}).grid);
  EXPECT_TRUE(holds(thin, "and it is past the optimal factor 1.0717, so that every mode falls by "
                          "omega - 1 = 0.5 and the smooth ones no longer wait"));
  EXPECT_FALSE(holds(thin, "still the slowest"));
}

TEST(WhyTheySlowDown, NothingToTellWithoutAnExactSolution) {
  analysis::AnalysedGrid grid = analysed({10, 10}).grid;
  grid.analysis.exact.clear();
  EXPECT_EQ(documents::why_they_slow_down(grid),
            "<h2>Why they slow down</h2>\n<p class=\"about\">The grid has no exact solution, so "
            "no errors to tell it by.</p>\n");
}

TEST(WhyTheySlowDown, ARunWithoutModesSaysWhy) {
  analysis::AnalysedGrid grid = analysed({10, 10}).grid;
  grid.analysis.runs[1].modes.clear();
  grid.analysis.runs[1].replay_matches = false;
  const std::string html = documents::why_they_slow_down(grid);
  EXPECT_TRUE(holds(html,
                    "<td class=\"name\">SOR<td colspan=\"5\" class=\"name\">no modes: "
                    "its replay did not end on its solution\n"));
  EXPECT_TRUE(holds(html, "<td class=\"name\">SOR<td>"));
}

}  // namespace
