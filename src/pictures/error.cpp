// The error picture.
#include "pictures/error.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/log_scale.h"
#include "pictures/node_image.h"
#include "pictures/text.h"

namespace pictures {

std::string error_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 50, kPanelLeft = 65, kPanelRight = 25, kBottomMargin = 60;
  constexpr double kLeastPanel = 230, kBarSpace = 125;
  // One logarithmic scale for the three panels, six decades below the
  // largest error: enough to see, the rest at the bottom.
  std::vector<double> errors[3];
  LogScale range;
  for (int s = 0; s < 3; ++s) {
    for (std::size_t k = 0; k < grid.analysis.exact.size(); ++k)
      errors[s].push_back(std::fabs(grid.record.solutions[s][k] - grid.analysis.exact[k]));
    for (double e : errors[s]) range.take(e);
  }
  range.keep_decades(6);
  const ColourScale scale{range.low(), range.high(), true};
  const Area area = node_area(grid.record, 300);
  const double panel = std::max(kPanelLeft + area.width + kPanelRight, kLeastPanel);
  const double plot_height = std::max(area.height, 130.0);  // room for the bar and its 0
  Canvas canvas(3 * panel + kBarSpace, kTop + plot_height + kBottomMargin);
  canvas.text_height(kText);
  for (int s = 0; s < 3; ++s) {
    const double left = s * panel + (panel - area.width + kPanelLeft - kPanelRight) / 2;
    node_image(canvas, grid.record, errors[s], scale, left, kTop, area);
    const std::string heading =
        std::string(record::solver_name(grid.record.runs[s].solver)) + ": |x - x*|";
    title(canvas, heading, s * panel, panel, 25);
  }
  colour_bar(canvas, scale, "|x - x*|", 3 * panel + 25, kTop, kTop + plot_height - 30);
  return canvas.finish();
}

}  // namespace pictures
