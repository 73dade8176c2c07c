// The work picture.
#include "pictures/work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

// Iteration k of a run of n is drawn at its seconds times k/n, on the same
// axis as the direct solve, whose exact answer is a star on the floor.
TEST(Pictures, TheTrueErrorAgainstTime) {
  const analysis::AnalysedGrid& grid = analysed({25, 25}).grid;
  const std::string svg = pictures::work_svg(grid);
  const double floor = svg_reading::lines(svg, kFloor).at(0).at(0).y;
  const svg_reading::Point direct = svg_reading::markers(svg, kInk).at(0).at(0);
  EXPECT_NEAR(direct.y + kStarTop, floor, 0.02);
  // x = x0 + c * seconds, through the earliest and the latest of the direct
  // solve and the runs' ends: every point then lies between the two, so the
  // coordinates' rounding is not magnified by drawing the line beyond them.
  std::vector<std::vector<svg_reading::Point>> lines;
  std::vector<std::pair<double, double>> ends = {{grid.analysis.exact_seconds, direct.x}};
  for (int s = 0; s < 3; ++s) {
    lines.push_back(svg_reading::lines(svg, kColours[s], kMeasured).at(0));
    ends.push_back({grid.record.runs[s].seconds, lines.back().back().x});
  }
  const auto [earliest, latest] = std::minmax_element(ends.begin(), ends.end());
  ASSERT_LT(earliest->first, latest->first);
  const double c = (latest->second - earliest->second) / (latest->first - earliest->first);
  const double x0 = earliest->second - c * earliest->first;
  ASSERT_GT(c, 0);
  for (int s = 0; s < 3; ++s) {
    const auto& line = lines[s];
    const std::size_t n = grid.analysis.runs[s].true_error_history.size();
    ASSERT_EQ(line.size(), n) << s;
    for (std::size_t k = 1; k <= n; ++k)
      ASSERT_NEAR(line[k - 1].x, x0 + c * grid.record.runs[s].seconds * k / n, 0.03)
          << s << " " << k;
  }
  ASSERT_TRUE(analysis::equal_accuracy_level(grid).has_value());
  const auto level = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(level.size(), 2u) << "the level across the plot, and its sample in the legend";
  EXPECT_EQ(level[0][0].y, level[0][1].y);
}

}  // namespace
