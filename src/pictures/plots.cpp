// The plots' shared frame, lines and words.
#include "pictures/plots.h"

#include "format/numbers.h"

namespace pictures {
namespace {

// From the last plot's lower edge to the legend's first row, past the
// x axis's labels and words.
constexpr double kToLegend = 55;

}  // namespace

// Entry i of the result belongs to index i, gaps included, which is what lets solver_markers tell
// a point's neighbours. x(i) is asked for only where the value can be placed.
Points log_line(Canvas& canvas, const LogScale& scale, std::size_t n,
                const std::function<double(std::size_t)>& x,
                const std::function<double(std::size_t)>& value, Rgb colour, Stroke stroke) {
  Points drawn(n);
  std::vector<PagePoint> piece;
  // Runs at each gap and once after the loop, so the piece may be empty or a single point;
  // clearing it keeps the next piece from joining across the gap.
  auto flush = [&] {
    canvas.line(piece, colour, stroke.width, stroke.dash);
    piece.clear();
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<double> y = scale.at(value(i));
    if (!y) {
      flush();
      continue;
    }
    drawn[i] = canvas.at(x(i), *y);
    piece.push_back(*drawn[i]);
  }
  flush();
  return drawn;
}

void solver_markers(Canvas& canvas, const Points& drawn, solvers::Solver solver) {
  constexpr std::size_t kMarkersPerLine = 8;
  const std::size_t n = drawn.size();
  if (n == 0) return;
  // With n = 100 the step is 12, and solver values 0, 1 and 2 start at 3, 6 and 9. Up to n = 15
  // the step is 1 and each drawn point gets a marker. The final remainder keeps the offset below
  // the step, without which no index could match it.
  const std::size_t every = n <= kMarkersPerLine ? 1 : n / kMarkersPerLine;
  const std::size_t offset = every * (static_cast<std::size_t>(solver) + 1) / 4 % every;
  std::vector<PagePoint> marked;
  for (std::size_t i = 0; i < n; ++i) {
    if (!drawn[i]) continue;
    // A missing neighbour, or the end of the line, on both sides means log_line had only this one
    // point in its piece.
    const bool alone = (i == 0 || !drawn[i - 1]) && (i + 1 == n || !drawn[i + 1]);
    if (i % every == offset || alone) marked.push_back(*drawn[i]);
  }
  const SolverStyle& style = style_of(solver);
  canvas.markers(marked, style.marker, style.colour, 4);
}

// Uses the same kToLegend as finish_plots, so the room reserved here and the place where the
// legend starts move together. The last 10 is a margin under the bottom row.
double plots_height(double below_plot, std::size_t rows) {
  return below_plot + kToLegend + kRow * static_cast<double>(rows) + 10;
}

// The legend returns where it ended, and the caption starts there, so its place follows the number
// of entries.
std::string finish_plots(Canvas& canvas, const std::string& heading, double top,
                         std::span<const LegendEntry> entries, std::span<const std::string> caption,
                         double below_plot) {
  title(canvas, heading, kPlotLeft, kPlotRight - kPlotLeft, top);
  const double below =
      legend(canvas, entries, kPlotLeft, below_plot + kToLegend, kPlotRight - kPlotLeft, 1);
  text_lines(canvas, caption, kPlotLeft, below);
  return canvas.finish();
}

void log_plot_area(Canvas& canvas, double top, double height, double x0, double x1, double x_step,
                   const LogScale& scale, const char* x_words, const char* y_words) {
  // The viewport and window come first, since the box and axes are drawn in them. For y, "bc" asks
  // PLplot for the two edges only, with no ticks or numbers; log_y_axis follows for those.
  canvas.viewport(kPlotLeft, top, kPlotRight, top + height);
  canvas.window(x0, x1, scale.bottom(), scale.high());
  canvas.pls().box("bcntf", x_step, 0, "bc", 0, 0);
  log_y_axis(canvas, scale);
  axis_words(canvas, x_words, y_words, 4.6);
}

// Reads the limits of the window set last, so a plot area must be set up before the call, and with
// several plots it draws on the latest. On a log_plot_area, y is a base 10 logarithm, as the
// window is.
void across(Canvas& canvas, double y, Rgb colour, Stroke stroke) {
  PLFLT x0, x1, y0, y1;
  canvas.pls().gvpw(x0, x1, y0, y1);
  const PagePoint ends[2] = {canvas.at(x0, y), canvas.at(x1, y)};
  canvas.line(ends, colour, stroke.width, stroke.dash);
}

void down(Canvas& canvas, double x, Rgb colour, Stroke stroke) {
  PLFLT x0, x1, y0, y1;
  canvas.pls().gvpw(x0, x1, y0, y1);
  const PagePoint ends[2] = {canvas.at(x, y1), canvas.at(x, y0)};
  canvas.line(ends, colour, stroke.width, stroke.dash);
}

// The height grows by one row for each line of words and each legend entry; the fixed 100 covers
// the 70 above the first line and a margin below.
std::string said_instead(const std::string& heading, std::span<const std::string> words,
                         std::span<const LegendEntry> entries) {
  Canvas canvas(kPlotsWidth, 100 + kRow * static_cast<double>(words.size() + entries.size()));
  canvas.text_height(kText);
  title(canvas, heading, 0, kPlotsWidth, 30);
  const double below = text_lines(canvas, words, kPlotLeft, 70);
  legend(canvas, entries, kPlotLeft, below, kPlotRight - kPlotLeft, 1);
  return canvas.finish();
}

// The order matters: `replay_matches` may hold nothing, and the second test reads its value, so
// the first must return before it.
std::optional<std::string> no_true_errors(const analysis::RunAnalysis& seen) {
  if (!seen.replay_matches) return "no exact solution to measure it against";
  if (!*seen.replay_matches) return "its replay did not end on its solution, so no true errors";
  if (seen.true_error_history.empty()) return "no iteration";
  return std::nullopt;
}

// Zero is written apart, as one decimal and an exponent would make it 0.0e+00.
std::string scientific(double value) {
  return value == 0 ? "0" : format::digits(value, std::chars_format::scientific, 1);
}

}  // namespace pictures
