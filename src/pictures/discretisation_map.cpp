// The discretisation picture.
#include "pictures/discretisation_map.h"

#include <cmath>
#include <vector>

#include "format/numbers.h"
#include "pictures/log_scale.h"
#include "pictures/plots.h"
#include "pictures/small_maps.h"

namespace pictures {
namespace {

// The first and last of n nodes at least a quarter of the side from its
// ends: 4 min(I-1, n-I) >= n-1.
struct Span {
  int first, last;
};
Span inner(int n) {
  // The span starts reversed, so the first node that passes sets both ends, and later ones move
  // only the last. For n = 9 a node needs min(I-1, 9-I) >= 2, which gives 3 to 7. For n = 2 no
  // node passes and the span stays {2, 1}.
  Span span{n, 1};
  for (int I = 1; I <= n; ++I)
    if (4 * std::min(I - 1, n - I) >= n - 1) span.first = std::min(span.first, I), span.last = I;
  return span;
}

}  // namespace

std::string discretisation_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 50, kLeft = 70, kBarSpace = 130;
  const record::GridRecord& record = grid.record;
  const analysis::Analysis& analysis = grid.analysis;
  const std::string heading = "x* against the continuous solution u on the " +
                              format::sides(record.nx, record.ny) + " grid";
  // The dereference of analysis.discretisation further down relies on this early return.
  if (!analysis.discretisation) {
    const std::string words[] = {"The grid has no continuous solution beside its exact one."};
    return said_instead(heading, words);
  }
  std::vector<double> errors;
  LogScale range;
  for (std::size_t k = 0; k < analysis.exact.size(); ++k) {
    // Both solutions are read at the same index k, so continuous must hold at least as many values
    // as exact, in the same node order.
    errors.push_back(std::fabs(analysis.exact[k] - analysis.continuous[k]));
    range.take(errors.back());
  }
  // The range is cut before the colour scale copies its ends.
  range.keep_decades(6);
  const ColourScale scale{range.low(), range.high(), true};
  const Area area = small_map_area(record.nx, record.ny, 300);
  // A long, thin grid still leaves the colour bar at least 120 units of height.
  const double plot_height = std::max(area.height, 150.0);
  const analysis::Discretisation& d = *analysis.discretisation;
  const std::string caption[] = {
      "u: the harmonic function on the grid's rectangle with its sides' values, a sinh series a",
      "side summed until its terms no longer change it; the corners, where a side at 1 meets",
      "one at 0, enter no interior equation and keep the grid's own values.",
      "Largest " + scientific(d.max) + " at [" + std::to_string(d.at_I) + ", " +
          std::to_string(d.at_J) + "] (the star), rms " + scientific(d.rms) + "; largest " +
          scientific(d.interior_max) + " inside the dashed box,",
      "the nodes at least a quarter of each side from the boundary."};
  // The 640 floor takes over when area.width is below 400, since the other terms add up to 240.
  const double width = std::max(kLeft + area.width + 40 + kBarSpace, 640.0);
  Canvas canvas(width, kTop + plot_height + 70 + kRow * std::size(caption));
  canvas.text_height(kText);
  // Only this call gives the canvas the grid and its area, so it comes before the canvas.at()
  // calls, which take node coordinates.
  node_image(canvas, record, errors, scale, kLeft, kTop, area);
  const Span across = inner(record.nx), up = inner(record.ny);
  // Half a node outward puts the edges between nodes: a span of 3 to 7 is boxed from 2.5 to 7.5.
  // The fifth point repeats the first to close the outline.
  const PagePoint box[5] = {
      canvas.at(across.first - 0.5, up.first - 0.5), canvas.at(across.last + 0.5, up.first - 0.5),
      canvas.at(across.last + 0.5, up.last + 0.5), canvas.at(across.first - 0.5, up.last + 0.5),
      canvas.at(across.first - 0.5, up.first - 0.5)};
  canvas.line(box, kInk, kLevel.width, kLevel.dash);
  const PagePoint star[1] = {canvas.at(d.at_I, d.at_J)};
  canvas.markers(star, Marker::kStar, kInk, 5);
  colour_bar(canvas, scale, "|x* - u|", kLeft + area.width + 40, kTop, kTop + plot_height - 30);
  title(canvas, heading, 0, width, 25);
  text_lines(canvas, caption, 20, kTop + plot_height + 60);
  return canvas.finish();
}

}  // namespace pictures
