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
// through both panels, and the prediction is least at the optimal factor.
TEST(Pictures, TheSweepAgainstTheTheory) {
  const analysis::AnalysedGrid& grid = analysed({25, 25}).grid;
  const std::vector<analysis::SweepRun>& sweep = grid.analysis.omega_sweep;
  ASSERT_EQ(sweep.size(), 21u);
  for (const analysis::SweepRun& run : sweep) ASSERT_EQ(run.ifail, 0) << run.omega;
  const std::string svg = pictures::omega_svg(grid);
  const auto marks = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(marks.size(), 5u) << "two marks a panel, and the legend's";
  for (int m = 0; m < 4; ++m) EXPECT_EQ(marks[m][0].x, marks[m][1].x) << "mark " << m;
  const auto squares = svg_reading::markers(svg, kSor);
  ASSERT_GE(squares.size(), 2u);
  for (int panel = 0; panel < 2; ++panel) {
    const std::vector<svg_reading::Point>& runs = squares[panel];
    ASSERT_EQ(runs.size(), 21u) << panel;
    const double timed = marks[2 * panel][0].x, optimal = marks[2 * panel + 1][0].x;
    // A marker's shape starts as far from its centre for every run, within
    // its size; the factors 1.00 to 1.95 stand evenly apart.
    const double offset = timed - runs[10].x;
    EXPECT_NEAR(optimal - runs[20].x, offset, 0.02) << panel;
    EXPECT_GT(offset, 0) << panel;
    EXPECT_LT(offset, 5) << panel;
    for (int r = 0; r < 20; ++r)
      EXPECT_NEAR(runs[r].x - runs[0].x, r * (runs[19].x - runs[0].x) / 19, 0.03) << panel;
  }
  const auto predicted = svg_reading::lines(svg, kInk, kPrediction).at(0);
  const auto least = std::ranges::max_element(predicted, {}, &svg_reading::Point::y);
  EXPECT_NEAR(least->x, marks[1][0].x, 0.02) << "the fewest iterations at the optimal factor";
}

}  // namespace
