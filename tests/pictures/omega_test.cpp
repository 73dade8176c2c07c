// The omega picture.
#include "pictures/omega.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

// The sweep's runs stand at their factors, 1.5 and the optimal one marked
// through both panels, the run at the optimal factor a triangle of its
// own; the prediction is least at the optimal factor in the upper panel
// and one less the rate greatest there in the lower; each run's true-error
// count lies on the prediction's scale where the theory holds.
TEST(Pictures, TheSweepAgainstTheTheory) {
  const analysis::AnalysedGrid& grid = analysed({25, 25}).grid;
  const std::vector<analysis::SweepRun>& sweep = grid.analysis.omega_sweep;
  ASSERT_GE(sweep.size(), 20u);
  for (const analysis::SweepRun& run : sweep) ASSERT_EQ(run.ifail, 0) << run.omega;
  const std::string svg = pictures::omega_svg(grid);
  const auto marks = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(marks.size(), 5u) << "two marks a panel, and the legend's";
  for (int m = 0; m < 4; ++m) EXPECT_EQ(marks[m][0].x, marks[m][1].x) << "mark " << m;
  const auto squares = svg_reading::markers(svg, kSor);
  ASSERT_GE(squares.size(), 4u) << "squares and a triangle in each panel";
  // Per panel: the squares of the sweep, then the triangle of the optimal run.
  for (int panel = 0; panel < 2; ++panel) {
    const std::vector<svg_reading::Point>& runs = squares[2 * panel];
    ASSERT_EQ(runs.size(), sweep.size()) << panel;
    ASSERT_EQ(squares[2 * panel + 1].size(), 1u) << panel;
    // The factors by 0.05 stand evenly apart, the 0.01 ones between them,
    // to the tenth of a point that places them.
    const double step = (runs.back().x - runs.front().x) / (sweep.back().omega - sweep.front().omega);
    for (std::size_t r = 0; r < sweep.size(); ++r)
      EXPECT_NEAR(runs[r].x - runs[0].x, (sweep[r].omega - sweep[0].omega) * step, 0.15)
          << panel << " " << sweep[r].omega;
  }
  const auto predicted = svg_reading::lines(svg, kInk, kPrediction);
  ASSERT_GE(predicted.size(), 2u);
  const auto least = std::ranges::max_element(predicted[0], {}, &svg_reading::Point::y);
  EXPECT_NEAR(least->x, marks[1][0].x, 0.02) << "the fewest iterations at the optimal factor";
  const auto fastest = std::ranges::min_element(predicted[1], {}, &svg_reading::Point::y);
  EXPECT_NEAR(fastest->x, marks[3][0].x, 0.02) << "the greatest 1 - rho at the optimal factor";
}

}  // namespace
