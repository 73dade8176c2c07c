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
  constexpr int kSigned = static_cast<int>(solvers::Solver::kHestenesStiefel);
  // Gauss-Seidel and SOR approach from one side, node by node: |x - x*| on
  // one logarithmic scale, six decades below the largest (enough to see,
  // the rest at the bottom). The conjugate gradient's error changes sign
  // across the grid, and |e| on a log scale would draw cracks at its
  // zeros: it is shown signed, x - x*, on a diverging scale of its own.
  std::vector<double> errors[3];
  LogScale range;
  double widest = 0;
  for (int s = 0; s < 3; ++s) {
    for (std::size_t k = 0; k < grid.analysis.exact.size(); ++k) {
      const double e = grid.record.solutions[s][k] - grid.analysis.exact[k];
      errors[s].push_back(s == kSigned ? e : std::fabs(e));
    }
    for (double e : errors[s])
      if (s == kSigned) {
        if (std::isfinite(e)) widest = std::max(widest, std::fabs(e));
      } else {
        range.take(e);
      }
  }
  range.keep_decades(6);
  const ColourScale scale{range.low(), range.high(), true};
  if (widest == 0) widest = 1;  // an exact answer: white on any scale
  const ColourScale signed_scale{-widest, widest, false};
  const Area area = node_area(grid.record, 300);
  const double panel = std::max(kPanelLeft + area.width + kPanelRight, kLeastPanel);
  const double plot_height = std::max(area.height, 130.0);  // room for the bar and its 0
  Canvas canvas(3 * panel + 2 * kBarSpace, kTop + plot_height + kBottomMargin);
  canvas.text_height(kText);
  for (int s = 0; s < 3; ++s) {
    const double start = s * panel + (s == kSigned ? kBarSpace : 0);
    const double left = start + (panel - area.width + kPanelLeft - kPanelRight) / 2;
    if (s == kSigned)
      node_image(canvas, grid.record, errors[s], signed_scale, left, kTop, area, signed_colours());
    else
      node_image(canvas, grid.record, errors[s], scale, left, kTop, area);
    const std::string heading = std::string(record::solver_name(grid.record.runs[s].solver)) +
                                (s == kSigned ? ": x - x*, signed" : ": |x - x*|");
    title(canvas, heading, start, panel, 25);
  }
  colour_bar(canvas, scale, "|x - x*|", 2 * panel + 25, kTop, kTop + plot_height - 30);
  colour_bar(canvas, signed_scale, "x - x*", 3 * panel + kBarSpace + 25, kTop,
             kTop + plot_height - 30, signed_colours());
  return canvas.finish();
}

}  // namespace pictures
