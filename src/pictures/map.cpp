// The map picture.
#include "pictures/map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "format/numbers.h"
#include "pictures/node_image.h"
#include "pictures/text.h"

namespace pictures {

// Draws one solver's solution as an image of coloured cells beside a colour bar, under a title.
// The range of the finite values is found first, because it makes the linear scale that the image
// and the bar share. The size of the plot area then settles the page's width and the left edge
// before the canvas is made.
std::string map_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kLeft = 70, kTop = 50, kBottomMargin = 60, kBarGap = 30, kBarLabels = 70;
  const std::vector<float>& x =
      grid.record.solutions[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  double minimum = std::numeric_limits<double>::infinity(), maximum = -minimum;
  for (float v : x)
    if (std::isfinite(v))
      minimum = std::min<double>(minimum, v), maximum = std::max<double>(maximum, v);
  // Only a solution without a finite value leaves the limits crossed. The next line then widens 0
  // to -0.5 to 0.5, which matters because the scale divides by high - low.
  if (minimum > maximum) minimum = maximum = 0;
  if (minimum == maximum) minimum -= 0.5, maximum += 0.5;  // a flat solution in the middle
  const Area area = node_area(grid.record, 480);
  const std::string heading = std::string(record::solver_name(solvers::Solver::kHestenesStiefel)) +
                              " solution on the " + format::sides(grid.record.nx, grid.record.ny) +
                              " grid";
  // The map and its bar in the middle of a page wide enough for the title.
  const double group = kLeft + area.width + kBarGap + 16 + kBarLabels;
  // A square grid's group is 666 points wide and sets the page, with left at 70; one 60 points
  // wide has a group of 246, so the page is 440 and left is 167.
  const double width = std::max(group, 440.0), left = (width - group) / 2 + kLeft;
  const double bar = std::max(area.height, 100.0);
  Canvas canvas(width, kTop + bar + kBottomMargin);
  canvas.text_height(kText);
  const std::vector<double> values(x.begin(), x.end());
  const ColourScale scale{minimum, maximum, false};
  node_image(canvas, grid.record, values, scale, left, kTop, area);
  colour_bar(canvas, scale, "value", left + area.width + kBarGap, kTop, kTop + bar);
  title(canvas, heading, 0, width, 25);
  return canvas.finish();
}

}  // namespace pictures
