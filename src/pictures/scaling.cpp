// The scaling picture.
#include "pictures/scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "analysis/scaling.h"
#include "format/numbers.h"
#include "pictures/log_scale.h"
#include "pictures/text.h"

namespace pictures {

using analysis::GridSummary;
using analysis::PowerLaw;
using analysis::ScalingFigure;
using analysis::ScalingPoint;

// Draws one panel for each figure, side by side, each with its own value scale and legend, and one
// caption under them all. Within a panel the points and laws are gathered first, because the axes
// need the finished scale before anything is placed on them.
std::string scaling_svg(const analysis::Summaries& grids) {
  constexpr double kPanel = 440, kLeft = 85, kRight = 25, kTop = 50, kPlot = 280;
  const std::span<const ScalingFigure> figures = analysis::pictured_scaling_figures();
  // One scale of unknowns for all panels, so a grid stands at the same place across in each.
  LogScale unknowns;
  for (const GridSummary& grid : grids) unknowns.take(grid.unknowns());
  const std::string fall = "max |x - x*| to fall to " + format::stopping_factor() + " of its start";
  // Matched to the figures by position: titles[f] heads figures[f], so a figure added or moved
  // there needs the same change here.
  const std::string titles[] = {"iterations for " + fall, "seconds for " + fall,
                                "iterations the stopping test took"};
  const std::string caption[] = {
      "Each point is a run of a square grid in its asymptotic regime, each line the "
      "least-squares power law of a solver's points where they have three or more sizes:",
      "the methods' laws. Thin grids, pre-asymptotic runs (named on their pages) and runs "
      "that did not converge are left out; the table lists them.",
      "An iteration is a sweep, or a conjugate-gradient step; seconds are each run's median "
      "time per iteration, timed alone, times them."};
  // This comes to 50 + 280 + 60 = 390. The canvas height then counts three legend rows, one for
  // each solver, and the caption's rows.
  const double legend_top = kTop + kPlot + 60;
  Canvas canvas(kPanel * static_cast<double>(figures.size()),
                legend_top + kRow * (3 + std::size(caption)) + 20);
  plstream& pls = canvas.pls();
  canvas.text_height(kText);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const ScalingFigure& figure = figures[f];
    // Both arrays are indexed by the solver's enum value, 0 to 2, in this loop and the drawing
    // loop below.
    std::vector<ScalingPoint> points[3];
    std::optional<PowerLaw> laws[3];
    LogScale values;
    for (int s = 0; s < 3; ++s) {
      points[s] = analysis::scaling_points(grids, static_cast<solvers::Solver>(s), figure);
      laws[s] = analysis::power_law(points[s]);
      for (const ScalingPoint& point : points[s]) {
        values.take(point.value);
        // The fitted line can run above or below the points, so its value at each size widens the
        // scale too. The condition is the one that picks the line's ends below, so both ends are
        // covered.
        if (laws[s] && point.value > 0) values.take(laws[s]->at(point.unknowns));
      }
    }
    // For f = 1 the plot area runs from 440 + 85 = 525 to 880 - 25 = 855, leaving the left margin
    // for the y axis's labels.
    const double left = kPanel * static_cast<double>(f) + kLeft;
    const double right = kPanel * static_cast<double>(f + 1) - kRight;
    canvas.viewport(left, kTop, right, kTop + kPlot);
    // Window coordinates are base 10 logarithms on both axes, which is why unknowns and law values
    // go through log10 before canvas.at. The "l" in the x options makes PLplot label that axis as
    // powers of ten.
    canvas.window(unknowns.low(), unknowns.high(), values.bottom(), values.high());
    pls.box("bcnstl", 0, 0, "bc", 0, 0);
    log_y_axis(canvas, values);
    axis_words(canvas, "unknowns, (NX-2)(NY-2)", figure.key, 4.6);
    std::vector<LegendEntry> entries;
    for (int s = 0; s < 3; ++s) {
      const auto solver = static_cast<solvers::Solver>(s);
      const SolverStyle& style = style_of(solver);
      std::vector<PagePoint> marked;
      // These starting values let the first positive point set both ends. They are read only where
      // a law was fitted.
      double fewest = std::numeric_limits<double>::infinity(), most = 0;
      for (const ScalingPoint& point : points[s]) {
        if (const std::optional<double> y = values.at(point.value))
          marked.push_back(canvas.at(std::log10(point.unknowns), *y));
        if (point.value > 0)  // the fit's span
          fewest = std::min(fewest, point.unknowns), most = std::max(most, point.unknowns);
      }
      std::string words = std::string(record::solver_name(solver)) + ": ";
      if (laws[s]) {
        // A power law is straight on log-log axes, so its two ends draw it exactly. It stops at
        // the smallest and largest sizes with a positive value rather than running on past them.
        const PagePoint fitted[2] = {canvas.at(std::log10(fewest), std::log10(laws[s]->at(fewest))),
                                     canvas.at(std::log10(most), std::log10(laws[s]->at(most)))};
        canvas.line(fitted, style.colour, kMeasured.width);
        words += std::string(figure.key) + " ~ unknowns^" +
                 format::digits(laws[s]->exponent, std::chars_format::fixed, 2);
      } else {
        words += "too few sizes to fit";
      }
      canvas.markers(marked, style.marker, style.colour, 3.5);
      // Without a law the entry has no stroke, so the legend shows the marker alone, as the panel
      // does.
      entries.push_back(
          {words, style.colour, laws[s] ? std::optional(kMeasured) : std::nullopt, style.marker});
    }
    title(canvas, titles[f], left - 40, right - left + 40, 25);
    legend(canvas, entries, left - 40, legend_top, right - left + 40, 1);
  }
  // Starts 10 points below the three legend rows already counted in the canvas height; another
  // solver would change both counts.
  text_lines(canvas, caption, 45, legend_top + kRow * 3 + 10);
  return canvas.finish();
}

}  // namespace pictures
