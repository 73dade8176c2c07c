// What the pictures of plots share: a plot area across the page with a
// logarithmic y axis, lines drawn on it with each solver's markers, lines
// across and down it, and the end of such a picture with its heading,
// legend and caption; a picture of words where there is nothing to draw;
// and the words that say why a run has no true errors.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "pictures/canvas.h"
#include "pictures/log_scale.h"
#include "pictures/style.h"
#include "pictures/text.h"

namespace pictures {

// The plots' page: their width and the plot area's sides.
inline constexpr double kPlotsWidth = 680, kPlotLeft = 80, kPlotRight = kPlotsWidth - 20;

// The points of a line, each where it was drawn; none where its value could
// not be.
using Points = std::vector<std::optional<PagePoint>>;

// A line through (x(i), value(i)) for i < n on `scale`, broken where a
// value cannot be drawn (not a number, infinite or below 0).
Points log_line(Canvas& canvas, const LogScale& scale, std::size_t n,
                const std::function<double(std::size_t)>& x,
                const std::function<double(std::size_t)>& value, Rgb colour, Stroke stroke);

// A solver's markers on its line: a few spread along it, each solver's a
// little apart from the others', and one on each point that stands alone,
// which no line shows.
void solver_markers(Canvas& canvas, const Points& drawn, solvers::Solver solver);

// The height of a picture of plots across the page whose last plot ends at
// `below_plot`, with room below it for `rows` rows of legend and caption.
double plots_height(double below_plot, std::size_t rows);

// Ends a picture of plots across the page: its heading `top` points down,
// below the last plot (at `below_plot`) its legend and then its caption
// lines; the picture's text.
std::string finish_plots(Canvas& canvas, const std::string& heading, double top,
                         std::span<const LegendEntry> entries, std::span<const std::string> caption,
                         double below_plot);

// A plot area across the page from `top`, `height` points high: x from `x0`
// to `x1`, labelled every `x_step` (0 leaves the step to PLplot) in fixed
// point, y on `scale`, and the axes' words.
void log_plot_area(Canvas& canvas, double top, double height, double x0, double x1, double x_step,
                   const LogScale& scale, const char* x_words, const char* y_words);

// A line across the current plot area at `y` of its window, or down it at
// `x` of its window.
void across(Canvas& canvas, double y, Rgb colour, Stroke stroke);
void down(Canvas& canvas, double x, Rgb colour, Stroke stroke);

// A picture of words only, under its heading: what there is not to draw,
// and the legend's entries below.
std::string said_instead(const std::string& heading, std::span<const std::string> words,
                         std::span<const LegendEntry> entries = {});

// Why a run has no true error of each iteration, or none when it has them.
std::optional<std::string> no_true_errors(const analysis::RunAnalysis& seen);

// Two significant digits and an exponent: 1.5e-01; 0 as 0.
std::string scientific(double value);

}  // namespace pictures
