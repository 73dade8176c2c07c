// The work picture.
#include "pictures/work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

// Each run continued past its stop: iteration k drawn at k times its time
// per iteration, the start at 0, on the same axis as the direct solves,
// whose exact answers stand on the floor at their times; the four levels
// across the plot.
TEST(Pictures, TheTrueErrorAgainstTime) {
  const analysis::AnalysedGrid& grid = analysed({25, 25}).grid;
  const std::string svg = pictures::work_svg(grid);
  const double floor = svg_reading::lines(svg, kFloor).at(0).at(0).y;
  // The direct solves' markers, on the floor in their order: the star and the square.
  std::vector<svg_reading::Point> direct;
  for (const auto& group : svg_reading::markers(svg, kInk))
    if (group.size() == 1 && std::fabs(group[0].y - floor) < 0.02) direct.push_back(group[0]);
  ASSERT_EQ(direct.size(), 2u) << "the star and the square";
  // x = x0 + c * seconds through the star's and the runs' last points.
  std::vector<std::vector<svg_reading::Point>> lines;
  std::vector<std::pair<double, double>> ends = {{grid.analysis.direct[0].seconds, direct[0].x}};
  for (int s = 0; s < 3; ++s) {
    lines.push_back(svg_reading::lines(svg, kColours[s], kMeasured).at(0));
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    ends.push_back({analysis::per_iteration(grid.record.runs[s], seen) *
                        seen.continued.true_error.size(),
                    lines.back().back().x});
  }
  const auto [earliest, latest] = std::minmax_element(ends.begin(), ends.end());
  ASSERT_LT(earliest->first, latest->first);
  const double c = (latest->second - earliest->second) / (latest->first - earliest->first);
  const double x0 = earliest->second - c * earliest->first;
  ASSERT_GT(c, 0);
  for (int s = 0; s < 3; ++s) {
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const std::size_t n = seen.continued.true_error.size();
    const double each = analysis::per_iteration(grid.record.runs[s], seen);
    // Each point drawn is an iteration's, in order from the start, and the
    // last the run's last; one left out was within half a point of the one
    // before. Where a run's iterations lie closer than the tolerance (its
    // line squeezed by a slower one's), a point may match an earlier one:
    // the last is held to the run's last itself.
    std::size_t k = 0;
    for (std::size_t drawn = 0; drawn < lines[s].size(); ++drawn, ++k) {
      const double x = lines[s][drawn].x;
      // Within what points written to a tenth of a point, and a fit through
      // them, can be off.
      if (drawn + 1 == lines[s].size())
        k = n;
      else
        while (k < n && std::fabs(x - (x0 + c * each * k)) > 0.15) ++k;
      ASSERT_NEAR(x, x0 + c * each * k, 0.15) << s << " " << k;
    }
  }
  const auto levels = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(levels.size(), 5u) << "four levels across the plot, and their sample in the legend";
  for (int l = 0; l < 4; ++l) EXPECT_EQ(levels[l][0].y, levels[l][1].y);
}

}  // namespace
