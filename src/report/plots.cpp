// The pictures: line plots of histories and figures, and images of node
// values, drawn from a few shared pieces: the palette with the solvers'
// styles, the logarithmic scale with its floor for zeros, the legend, and
// the image of node values with its colour scale.
#include "report/plots.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "report/numbers.h"
#include "report/scaling.h"
#include "report/theory.h"
#include "solvers/band.h"

namespace report {
namespace {

// ---------------------------------------------------------------- palette

constexpr Rgb kInk{0, 0, 0}, kFloorGrey{150, 150, 150}, kMarkGrey{110, 110, 110};

// How a line is drawn, the same in a plot and in its legend.
struct Stroke {
  double width;
  Dash dash = Dash::kNone;
};
constexpr Stroke kMeasured{2};                       // a history as measured
constexpr Stroke kLevel{1, Dash::kDashed};           // a level or a mark across a plot
constexpr Stroke kTruth{1.6, Dash::kDotted};         // the true error of each iteration
constexpr Stroke kPrediction{0.8};                   // what the theory predicts

// Each solver's colour (Okabe and Ito's, told apart by colour-blind
// readers too) and marker, in the driver's order.
struct SolverStyle {
  Rgb colour;
  Marker marker;
};
constexpr SolverStyle kSolverStyles[3] = {
    {{213, 94, 0}, Marker::kCircle},     // Gauss-Seidel: vermilion circles
    {{0, 114, 178}, Marker::kSquare},    // SOR: blue squares
    {{0, 158, 115}, Marker::kTriangle},  // Hestenes-Stiefel: bluish green triangles
};
const SolverStyle& style_of(solvers::Solver solver) {
  return kSolverStyles[static_cast<int>(solver)];
}

// Node values: kSteps colours from dark blue through green to light
// yellow, then the colour of an exact 0 on a logarithmic scale and the
// colour of a node without a value (not a number).
constexpr int kSteps = 240;
constexpr std::uint8_t kZeroCell = kSteps, kNoValueCell = kSteps + 1;
constexpr Rgb kZeroColour{200, 200, 200}, kNoValueColour{255, 255, 255};

const std::vector<Rgb>& value_colours() {
  static const std::vector<Rgb> colours = [] {
    constexpr Rgb kThrough[] = {{68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98},
                                {253, 231, 37}};
    constexpr int kParts = std::size(kThrough) - 1;
    std::vector<Rgb> all;
    for (int step = 0; step < kSteps; ++step) {
      const double at = static_cast<double>(step) / (kSteps - 1) * kParts;
      const int part = std::min(static_cast<int>(at), kParts - 1);
      const double t = at - part;
      auto mix = [&](std::uint8_t Rgb::*channel) {
        return static_cast<std::uint8_t>(
            std::lround(kThrough[part].*channel * (1 - t) + kThrough[part + 1].*channel * t));
      };
      all.push_back({mix(&Rgb::red), mix(&Rgb::green), mix(&Rgb::blue)});
    }
    all.push_back(kZeroColour);
    all.push_back(kNoValueColour);
    return all;
  }();
  return colours;
}

// ------------------------------------------------- the page and its text

constexpr double kText = 10.5, kTitle = 12.5;  // the text's height in points
constexpr double kRow = 19;          // points from one legend row to the next

// The step of a whole-number axis of `count` units over `length` points:
// 1, 2, 5, 10, 20, ..., at most eight labels and one every 28 points.
double whole_step(double count, double length) {
  const double labels = std::clamp(std::floor(length / 28), 1.0, 8.0);
  for (double magnitude = 1;; magnitude *= 10)
    for (int leading : {1, 2, 5})
      if (std::floor(count / (leading * magnitude)) <= labels) return leading * magnitude;
}

// The axes' words, beside the current viewport: `left` character heights
// left of it (room for the labels of its values).
void axis_words(Canvas& canvas, const char* x_words, const char* y_words, double left) {
  canvas.pls().mtex("b", 3.5, 0.5, 0.5, x_words);
  canvas.pls().mtex("l", left, 0.5, 0.5, y_words);
}

// A title centred over `width` points from `left`, at `top`.
void title(Canvas& canvas, const std::string& words, double left, double width, double top) {
  canvas.page_window();
  canvas.text_height(kTitle);
  canvas.pls().ptex(left + width / 2, top, 1, 0, 0.5, words.c_str());
  canvas.text_height(kText);
}

// Lines of text from `top` down, left-aligned at `left`.
double text_lines(Canvas& canvas, std::span<const std::string> lines, double left, double top) {
  canvas.page_window();
  for (const std::string& line : lines) {
    canvas.pls().ptex(left, top, 1, 0, 0, line.c_str());
    top += kRow;
  }
  return top;
}

// ---------------------------------------------------------------- legend

// An entry of a legend: its words after its sample, a line, a marker, or
// both, in its colour.
struct LegendEntry {
  std::string words;
  Rgb colour = kInk;
  std::optional<Stroke> line;
  std::optional<Marker> marker;
};

// The entries in rows from `top` down, `columns` to a row over `width`
// points from `left`; returns the points below the last row.
double legend(Canvas& canvas, std::span<const LegendEntry> entries, double left, double top,
              double width, int columns) {
  constexpr double kSample = 28, kGap = 7;
  canvas.page_window();
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const LegendEntry& entry = entries[e];
    const double x = left + width / columns * static_cast<double>(e % columns);
    const double y = top + kRow * static_cast<double>(e / columns);
    const PagePoint ends[2] = {{x, y}, {x + kSample, y}};
    if (entry.line) canvas.line(ends, entry.colour, entry.line->width, entry.line->dash);
    const PagePoint middle[1] = {{x + kSample / 2, y}};
    if (entry.marker) canvas.markers(middle, *entry.marker, entry.colour, 4);
    canvas.pls().ptex(x + kSample + kGap, y, 1, 0, 0, entry.words.c_str());
  }
  const std::size_t rows = (entries.size() + columns - 1) / columns;
  return top + kRow * static_cast<double>(rows);
}

// ------------------------------------------ logarithmic scale and floor

// A logarithmic scale over the positive values taken, in whole decades,
// with a floor below its lowest decade where a value of exactly 0 is drawn.
class LogScale {
 public:
  void take(double value) {
    if (value == 0) zero_ = true;
    if (!(value > 0) || !std::isfinite(value)) return;
    least_ = std::min(least_, std::log10(value));
    most_ = std::max(most_, std::log10(value));
  }
  // At most `decades` decades: the values below share the lowest.
  void keep_decades(int decades) { kept_ = decades; }

  // The lowest and highest decade, one decade when nothing positive was taken.
  double low() const {
    if (least_ > most_) return -1;
    const double low = std::floor(least_);
    const double top = high();
    return kept_ ? std::max(low, top - *kept_) : std::min(low, top - 1);
  }
  double high() const {
    return least_ > most_ ? 0 : std::max(std::ceil(most_), std::floor(least_) + 1);
  }
  bool has_zero() const { return zero_; }
  // Where a zero is drawn, and the lower end of an axis that shows it.
  double floor() const { return low() - 0.6; }
  double bottom() const { return zero_ ? floor() - 0.3 : low(); }
  // Where a value is drawn: the log of a positive value, a zero on the
  // floor; none for the others.
  std::optional<double> at(double value) const {
    if (value == 0) return floor();
    if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
    return std::log10(value);
  }

 private:
  double least_ = std::numeric_limits<double>::infinity();
  double most_ = -std::numeric_limits<double>::infinity();
  bool zero_ = false;
  std::optional<int> kept_;
};

// The current viewport's y axis on `scale`, its window running from
// scale.bottom() to scale.high(): decades labelled on the left, and when
// the scale has zeros the floor, a grey line labelled 0 beneath them.
void log_y_axis(Canvas& canvas, const LogScale& scale) {
  plstream& pls = canvas.pls();
  PLFLT vx0, vx1, vy0, vy1, wx0, wx1, wy0, wy1;
  pls.gvpd(vx0, vx1, vy0, vy1);
  pls.gvpw(wx0, wx1, wy0, wy1);
  // The decades' part of the viewport, for PLplot's logarithmic labels.
  const double decades_from = vy0 + (scale.low() - wy0) / (wy1 - wy0) * (vy1 - vy0);
  pls.vpor(vx0, vx1, decades_from, vy1);
  pls.wind(wx0, wx1, scale.low(), scale.high());
  pls.box("", 0, 0, "bcnstlv", 0, 0);
  pls.vpor(vx0, vx1, vy0, vy1);
  pls.wind(wx0, wx1, wy0, wy1);
  if (!scale.has_zero()) return;
  const PagePoint floor[2] = {canvas.at(wx0, scale.floor()), canvas.at(wx1, scale.floor())};
  canvas.line(floor, kFloorGrey, 1);
  pls.mtex("lv", 0.6, (scale.floor() - wy0) / (wy1 - wy0), 1, "0");
}

// ------------------------------------------------------ lines and plots

// The points of a line, each where it was drawn; none where its value could
// not be.
using Points = std::vector<std::optional<PagePoint>>;

// A line through (x(i), value(i)) for i < n on `scale`, broken where a
// value cannot be drawn (not a number, infinite or below 0).
Points log_line(Canvas& canvas, const LogScale& scale, std::size_t n,
                const std::function<double(std::size_t)>& x,
                const std::function<double(std::size_t)>& value, Rgb colour, Stroke stroke) {
  Points drawn(n);
  std::vector<PagePoint> piece;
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

// A solver's markers on its line: a few spread along it, each solver's a
// little apart from the others', and one on each point that stands alone,
// which no line shows.
void solver_markers(Canvas& canvas, const Points& drawn, solvers::Solver solver) {
  constexpr std::size_t kMarkersPerLine = 8;
  const std::size_t n = drawn.size();
  if (n == 0) return;
  const std::size_t every = n <= kMarkersPerLine ? 1 : n / kMarkersPerLine;
  const std::size_t offset = every * (static_cast<std::size_t>(solver) + 1) / 4 % every;
  std::vector<PagePoint> marked;
  for (std::size_t i = 0; i < n; ++i) {
    if (!drawn[i]) continue;
    const bool alone = (i == 0 || !drawn[i - 1]) && (i + 1 == n || !drawn[i + 1]);
    if (i % every == offset || alone) marked.push_back(*drawn[i]);
  }
  const SolverStyle& style = style_of(solver);
  canvas.markers(marked, style.marker, style.colour, 4);
}

// The plots' page: their width and the plot area's sides.
constexpr double kPlotsWidth = 680, kPlotLeft = 80, kPlotRight = kPlotsWidth - 20;

// From the last plot's lower edge to the legend's first row, past the
// x axis's labels and words.
constexpr double kToLegend = 55;

// The height of a picture of plots across the page whose last plot ends at
// `below_plot`, with room below it for `rows` rows of legend and caption.
double plots_height(double below_plot, std::size_t rows) {
  return below_plot + kToLegend + kRow * static_cast<double>(rows) + 10;
}

// Ends a picture of plots across the page: its heading `top` points down,
// below the last plot (at `below_plot`) its legend and then its caption
// lines; the picture's text.
std::string finish_plots(Canvas& canvas, const std::string& heading, double top,
                         std::span<const LegendEntry> entries,
                         std::span<const std::string> caption, double below_plot) {
  title(canvas, heading, kPlotLeft, kPlotRight - kPlotLeft, top);
  const double below =
      legend(canvas, entries, kPlotLeft, below_plot + kToLegend, kPlotRight - kPlotLeft, 1);
  text_lines(canvas, caption, kPlotLeft, below);
  return canvas.finish();
}

// A plot area across the page from `top`, `height` points high: x from `x0`
// to `x1`, labelled every `x_step` (0 leaves the step to PLplot) in fixed
// point, y on `scale`, and the axes' words.
void log_plot_area(Canvas& canvas, double top, double height, double x0, double x1, double x_step,
                   const LogScale& scale, const char* x_words, const char* y_words) {
  canvas.viewport(kPlotLeft, top, kPlotRight, top + height);
  canvas.window(x0, x1, scale.bottom(), scale.high());
  canvas.pls().box("bcntf", x_step, 0, "bc", 0, 0);
  log_y_axis(canvas, scale);
  axis_words(canvas, x_words, y_words, 4.6);
}

// A line across the current plot area at `y` of its window, or down it at
// `x` of its window.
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

// A picture of words only, under its heading: what there is not to draw,
// and the legend's entries below.
std::string said_instead(const std::string& heading, std::span<const std::string> words,
                         std::span<const LegendEntry> entries = {}) {
  Canvas canvas(kPlotsWidth, 100 + kRow * static_cast<double>(words.size() + entries.size()));
  canvas.text_height(kText);
  title(canvas, heading, 0, kPlotsWidth, 30);
  const double below = text_lines(canvas, words, kPlotLeft, 70);
  legend(canvas, entries, kPlotLeft, below, kPlotRight - kPlotLeft, 1);
  return canvas.finish();
}

// ------------------------------------------------ images of node values

// Where values fall on a colour scale from `low` to `high`, or on a
// logarithmic one from 10^low to 10^high with 0 in its own colour.
struct ColourScale {
  double low, high;
  bool logarithmic;
  std::uint8_t cell(double value) const {
    if (!std::isfinite(value)) return kNoValueCell;
    if (logarithmic) {
      if (value == 0) return kZeroCell;
      value = std::log10(value);
    }
    const double t = std::clamp((value - low) / (high - low), 0.0, 1.0);
    return static_cast<std::uint8_t>(std::lround(t * (kSteps - 1)));
  }
};

// The plot area of a grid's nodes in points, the cells square, its longer
// side `longest`.
struct Area {
  double width, height;
};
Area node_area(const GridRecord& grid, double longest) {
  const double cell = longest / std::max(grid.nx, grid.ny);
  return {cell * grid.nx, cell * grid.ny};
}

// The grid's nodes in the viewport between `left`,`top` and the area's
// size, a cell a node coloured on `scale` from `values` (node k = (J-1)*NX
// + I at k-1), grid row 1 at the top, with whole-node axes.
void node_image(Canvas& canvas, const GridRecord& grid, std::span<const double> values,
                const ColourScale& scale, double left, double top, Area area) {
  canvas.viewport(left, top, left + area.width, top + area.height);
  canvas.window(0.5, grid.nx + 0.5, grid.ny + 0.5, 0.5);
  std::vector<std::uint8_t> cells;
  for (double value : values) cells.push_back(scale.cell(value));
  // A block of pixels a cell, the image's longer side 240 pixels or more.
  const int block = (240 + std::max(grid.nx, grid.ny) - 1) / std::max(grid.nx, grid.ny);
  canvas.image(canvas.at(0.5, 0.5), canvas.at(grid.nx + 0.5, grid.ny + 0.5), grid.nx, grid.ny,
               cells, value_colours(), block);
  // Ticks on labelled nodes only: the cells show the others.
  canvas.pls().box("bcnt", whole_step(grid.nx, area.width), 0, "bcntv",
                   whole_step(grid.ny, area.height), 0);
  axis_words(canvas, "column I", "row J", 3.4);
}

// A colour bar of `scale` between `top` and `bottom` at `left`, labelled by
// `label` below it. A logarithmic one labels its decades, the lowest as
// "<= 1e-k" (the values below it share its colour), and has a swatch of
// the colour of 0 under it.
void colour_bar(Canvas& canvas, const ColourScale& scale, const char* label, double left,
                double top, double bottom) {
  constexpr double kWidth = 16, kLabelGap = 6;
  plstream& pls = canvas.pls();
  canvas.viewport(left, top, left + kWidth, bottom);
  canvas.window(0, 1, scale.low, scale.high);
  std::vector<std::uint8_t> cells;
  for (int step = kSteps - 1; step >= 0; --step) cells.push_back(static_cast<std::uint8_t>(step));
  canvas.image(canvas.at(0, scale.high), canvas.at(1, scale.low), 1, kSteps, cells,
               value_colours());
  if (!scale.logarithmic) {
    // Ticks inside the bar, the values to its right clear of them.
    pls.box("bc", 0, 0, "bcmtv", 0, 0);
  } else {
    pls.box("bc", 0, 0, "bct", 1, 0);
    std::vector<std::pair<PagePoint, std::string>> labels;
    for (double decade = scale.low; decade <= scale.high; ++decade) {
      const std::string power = "1e" + std::to_string(static_cast<int>(decade));
      labels.push_back({canvas.at(1, decade), decade == scale.low ? "<= " + power : power});
    }
    const PagePoint swatch = {left, bottom + 14};
    canvas.page_window();
    for (const auto& [at, words] : labels)
      pls.ptex(at.x + kLabelGap, at.y, 1, 0, 0, words.c_str());
    const std::uint8_t zero[1] = {kZeroCell};
    canvas.image(swatch, {swatch.x + kWidth, swatch.y + kWidth}, 1, 1, zero, value_colours());
    const PLFLT x[5] = {swatch.x, swatch.x + kWidth, swatch.x + kWidth, swatch.x, swatch.x};
    const PLFLT y[5] = {swatch.y, swatch.y, swatch.y + kWidth, swatch.y + kWidth, swatch.y};
    pls.line(5, x, y);
    pls.ptex(swatch.x + kWidth + kLabelGap, swatch.y + kWidth / 2, 1, 0, 0, "0");
    bottom = swatch.y + kWidth;
  }
  canvas.page_window();
  pls.ptex(left + kWidth / 2, bottom + 22, 1, 0, 0.5, label);
}

// ------------------------------------------------------------ the words

// A run's outcome and iterations: "Gauss-Seidel: converged, 1033
// iterations", "... broken off after 48", "... limit of 6400 reached".
std::string run_words(const RunRecord& run, int limit) {
  const std::string name = std::string(solver_name(run.solver)) + ": ";
  const std::string_view ended = outcome(run.solver, run.ifail);
  const std::string count = std::to_string(run.iterations);
  if (ended == "converged") return name + "converged, " + counted(run.iterations, "iteration");
  if (ended == "break") return name + "broken off after " + count;
  if (ended == "limit") return name + "limit of " + std::to_string(limit) + " reached";
  if (ended == "singular") return name + "matrix singular, after " + count;
  return name + std::string(ended);
}

// The asymptotic line e1 * rho^(k-1) from the first true error e1 over the
// run's iterations, straight on the log scale, ended where it falls below
// the scale's lowest decade (a rate of 0 falls below it at once).
void predicted_line(Canvas& canvas, const LogScale& scale, std::span<const double> true_error,
                    double rho, Rgb colour) {
  if (true_error.size() < 2 || !(rho > 0 && rho < 1)) return;
  const double e1 = true_error.front();
  if (!(e1 > 0) || !std::isfinite(e1)) return;
  const double from = std::log10(e1), fall = std::log10(rho);  // each iteration's
  const double last =
      std::min(static_cast<double>(true_error.size()), 1 + (scale.low() - from) / fall);
  if (!(last > 1)) return;
  const PagePoint ends[2] = {canvas.at(1, from), canvas.at(last, from + (last - 1) * fall)};
  canvas.line(ends, colour, kPrediction.width, kPrediction.dash);
}

// Why a run has no true error of each iteration, or none when it has them.
std::optional<std::string> no_true_errors(const RunAnalysis& seen) {
  if (!seen.replay_matches) return "no exact solution to measure it against";
  if (!*seen.replay_matches) return "its replay did not end on its solution, so no true errors";
  if (seen.true_error_history.empty()) return "no iteration";
  return std::nullopt;
}

// Two significant digits and an exponent: 1.5e-01; 0 as 0.
std::string scientific(double value) {
  return value == 0 ? "0" : digits(value, std::chars_format::scientific, 1);
}

// What each solver's error measure is, as caption lines.
const std::string kMeasureLines[] = {
    "error measure ERRN: for Gauss-Seidel and SOR the largest change of a node",
    "in a sweep, for Hestenes-Stiefel the largest residual |A*x - B|"};

}  // namespace

std::string convergence_svg(const GridRecord& grid) {
  constexpr double kTop = 45, kPlot = 320;
  const std::string heading = "Convergence on the " + grid.sides() + " grid";
  std::vector<LegendEntry> entries;
  for (const RunRecord& run : grid.runs)
    entries.push_back({run_words(run, grid.nodes()), style_of(run.solver).colour, kMeasured,
                       style_of(run.solver).marker});
  std::size_t longest = 0;
  for (const RunRecord& run : grid.runs) longest = std::max(longest, run.history.size());
  if (longest == 0) {
    // Nothing to draw: the picture says so, and how each run ended.
    const std::string nothing[] = {"No run made an iteration, so there is no history to draw:"};
    return said_instead(heading, nothing, entries);
  }
  entries.push_back(
      {"max |x - x*| at the run's end, on the same scale", kInk, std::nullopt, Marker::kStar});
  entries.push_back(
      {"stopping level: 5.0E-4 times the run's first ERRN", kInk, kLevel, std::nullopt});
  if (std::ranges::any_of(grid.analysis.runs, [](const RunAnalysis& run) {
        return !run.true_error_history.empty();
      })) {
    entries.push_back(
        {"max |x - x*| of every iteration, from the run replayed", kInk, kTruth, std::nullopt});
    entries.push_back({"predicted: e1 * rho^(k-1), e1 its first max |x - x*|, rho the theory's factor",
                       kInk, kPrediction, std::nullopt});
  }

  LogScale scale;
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    for (float e : run.history) scale.take(e);
    if (run.history.empty()) continue;
    scale.take(solvers::kConvergence * run.history.front());
    if (run.max_error) scale.take(*run.max_error);
    for (double e : grid.analysis.runs[s].true_error_history) scale.take(e);
  }
  const double below_plot = kTop + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(kMeasureLines)));
  canvas.text_height(kText);
  const double last = static_cast<double>(longest) * 1.03 + 0.5;  // room for the last markers
  log_plot_area(canvas, kTop, kPlot, 0.5, last, whole_step(last, kPlotRight - kPlotLeft), scale,
                "iteration", "ERRN and max |x - x*|");
  auto iteration = [](std::size_t i) { return static_cast<double>(i + 1); };
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    const RunAnalysis& seen = grid.analysis.runs[s];
    const Rgb colour = style_of(run.solver).colour;
    const std::size_t n = run.history.size();
    solver_markers(canvas,
                   log_line(canvas, scale, n, iteration,
                            [&](std::size_t i) { return run.history[i]; }, colour, kMeasured),
                   run.solver);
    log_line(canvas, scale, seen.true_error_history.size(), iteration,
             [&](std::size_t i) { return seen.true_error_history[i]; }, colour, kTruth);
    predicted_line(canvas, scale, seen.true_error_history, seen.predicted_factor, colour);
    if (n > 0) {
      const double stop = std::log10(solvers::kConvergence * run.history.front());
      if (std::isfinite(stop)) {
        const PagePoint level[2] = {canvas.at(1, stop),
                                    canvas.at(static_cast<double>(longest), stop)};
        canvas.line(level, colour, kLevel.width, kLevel.dash);
      }
    }
    // The true error where the history ends; a run without one has none to end.
    if (run.max_error && n > 0)
      if (const std::optional<double> y = scale.at(*run.max_error)) {
        const PagePoint star[1] = {canvas.at(static_cast<double>(n), *y)};
        canvas.markers(star, Marker::kStar, colour, 5);
      }
  }
  return finish_plots(canvas, heading, 28, entries, kMeasureLines, below_plot);
}

std::string map_svg(const GridRecord& grid) {
  constexpr double kLeft = 70, kTop = 50, kBottomMargin = 60, kBarGap = 30, kBarLabels = 70;
  const std::vector<float>& x = grid.solutions[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  double minimum = std::numeric_limits<double>::infinity(), maximum = -minimum;
  for (float v : x)
    if (std::isfinite(v))
      minimum = std::min<double>(minimum, v), maximum = std::max<double>(maximum, v);
  if (minimum > maximum) minimum = maximum = 0;
  if (minimum == maximum) minimum -= 0.5, maximum += 0.5;  // a flat solution in the middle
  const Area area = node_area(grid, 480);
  const std::string heading = std::string(solver_name(solvers::Solver::kHestenesStiefel)) +
                              " solution on the " + grid.sides() + " grid";
  // The map and its bar in the middle of a page wide enough for the title.
  const double group = kLeft + area.width + kBarGap + 16 + kBarLabels;
  const double width = std::max(group, 440.0), left = (width - group) / 2 + kLeft;
  const double bar = std::max(area.height, 100.0);
  Canvas canvas(width, kTop + bar + kBottomMargin);
  canvas.text_height(kText);
  const std::vector<double> values(x.begin(), x.end());
  const ColourScale scale{minimum, maximum, false};
  node_image(canvas, grid, values, scale, left, kTop, area);
  colour_bar(canvas, scale, "value", left + area.width + kBarGap, kTop, kTop + bar);
  title(canvas, heading, 0, width, 25);
  return canvas.finish();
}

std::string error_svg(const GridRecord& grid) {
  constexpr double kTop = 50, kPanelLeft = 65, kPanelRight = 25, kBottomMargin = 60;
  constexpr double kLeastPanel = 230, kBarSpace = 125;
  // One logarithmic scale for the three panels, six decades below the
  // largest error: enough to see, the rest at the bottom.
  std::vector<double> errors[3];
  LogScale range;
  for (int s = 0; s < 3; ++s) {
    for (std::size_t k = 0; k < grid.exact.size(); ++k)
      errors[s].push_back(std::fabs(grid.solutions[s][k] - grid.exact[k]));
    for (double e : errors[s]) range.take(e);
  }
  range.keep_decades(6);
  const ColourScale scale{range.low(), range.high(), true};
  const Area area = node_area(grid, 300);
  const double panel = std::max(kPanelLeft + area.width + kPanelRight, kLeastPanel);
  const double plot_height = std::max(area.height, 130.0);  // room for the bar and its 0
  Canvas canvas(3 * panel + kBarSpace, kTop + plot_height + kBottomMargin);
  canvas.text_height(kText);
  for (int s = 0; s < 3; ++s) {
    const double left = s * panel + (panel - area.width + kPanelLeft - kPanelRight) / 2;
    node_image(canvas, grid, errors[s], scale, left, kTop, area);
    const std::string heading = std::string(solver_name(grid.runs[s].solver)) + ": |x - x*|";
    title(canvas, heading, s * panel, panel, 25);
  }
  colour_bar(canvas, scale, "|x - x*|", 3 * panel + 25, kTop, kTop + plot_height - 30);
  return canvas.finish();
}

std::string scaling_svg(const Summaries& grids) {
  constexpr double kPanel = 440, kLeft = 85, kRight = 25, kTop = 50, kPlot = 280;
  const std::span<const ScalingFigure> figures = scaling_figures();
  LogScale unknowns;
  for (const GridSummary& grid : grids) unknowns.take(grid.unknowns());
  const std::string caption[] = {
      "Each converged run is a point, each line the least-squares power law of a solver's "
      "converged runs where they have three or more sizes;",
      "broken, limited and singular runs are left out (the table lists them). Seconds are "
      "each run's by the monotonic clock."};
  const double legend_top = kTop + kPlot + 60;
  Canvas canvas(kPanel * static_cast<double>(figures.size()),
                legend_top + kRow * (3 + std::size(caption)) + 20);
  plstream& pls = canvas.pls();
  canvas.text_height(kText);
  for (std::size_t f = 0; f < figures.size(); ++f) {
    const ScalingFigure& figure = figures[f];
    std::vector<ScalingPoint> points[3];
    std::optional<PowerLaw> laws[3];
    LogScale values;
    for (int s = 0; s < 3; ++s) {
      points[s] = converged_points(grids, static_cast<solvers::Solver>(s), figure);
      laws[s] = power_law(points[s]);
      for (const ScalingPoint& point : points[s]) {
        values.take(point.value);
        if (laws[s] && point.value > 0) values.take(laws[s]->at(point.unknowns));
      }
    }
    const double left = kPanel * static_cast<double>(f) + kLeft;
    const double right = kPanel * static_cast<double>(f + 1) - kRight;
    canvas.viewport(left, kTop, right, kTop + kPlot);
    canvas.window(unknowns.low(), unknowns.high(), values.bottom(), values.high());
    pls.box("bcnstl", 0, 0, "bc", 0, 0);
    log_y_axis(canvas, values);
    axis_words(canvas, "unknowns, (NX-2)(NY-2)", figure.label, 4.6);
    std::vector<LegendEntry> entries;
    for (int s = 0; s < 3; ++s) {
      const auto solver = static_cast<solvers::Solver>(s);
      const SolverStyle& style = style_of(solver);
      std::vector<PagePoint> marked;
      double fewest = std::numeric_limits<double>::infinity(), most = 0;
      for (const ScalingPoint& point : points[s]) {
        if (const std::optional<double> y = values.at(point.value))
          marked.push_back(canvas.at(std::log10(point.unknowns), *y));
        if (point.value > 0)  // the fit's span
          fewest = std::min(fewest, point.unknowns), most = std::max(most, point.unknowns);
      }
      std::string words = std::string(solver_name(solver)) + ": ";
      if (laws[s]) {
        const PagePoint fitted[2] = {
            canvas.at(std::log10(fewest), std::log10(laws[s]->at(fewest))),
            canvas.at(std::log10(most), std::log10(laws[s]->at(most)))};
        canvas.line(fitted, style.colour, kMeasured.width);
        words += std::string(figure.label) + " ~ unknowns^" +
                 digits(laws[s]->exponent, std::chars_format::fixed, 2);
      } else {
        words += "too few sizes converged to fit";
      }
      canvas.markers(marked, style.marker, style.colour, 3.5);
      entries.push_back({words, style.colour,
                         laws[s] ? std::optional(kMeasured) : std::nullopt, style.marker});
    }
    title(canvas, std::string(figure.label) + " against unknowns", left, right - left, 25);
    legend(canvas, entries, left - 40, legend_top, right - left + 40, 1);
  }
  text_lines(canvas, caption, 45, legend_top + kRow * 3 + 10);
  return canvas.finish();
}

std::string work_svg(const GridRecord& grid) {
  constexpr double kTop = 45, kPlot = 300;
  const std::string heading = "True error against time on the " + grid.sides() + " grid";
  const std::optional<std::size_t> level = equal_accuracy_level(grid);
  LogScale scale;
  double longest = grid.exact_known ? grid.exact_seconds : 0;
  if (grid.exact_known) scale.take(0);  // the direct solve's answer
  if (level) scale.take(kAccuracyLevels[*level]);
  std::vector<LegendEntry> entries;
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    const RunAnalysis& seen = grid.analysis.runs[s];
    std::string words = std::string(solver_name(run.solver)) + ": ";
    if (const std::optional<std::string> none = no_true_errors(seen)) {
      words += *none;
    } else {
      for (double e : seen.true_error_history) scale.take(e);
      longest = std::max(longest, run.seconds);
      words += "max |x - x*| " + scientific(seen.true_error_history.back()) + " after " +
               three_significant(run.seconds * 1000) + " ms, " +
               counted(run.iterations, "iteration");
    }
    entries.push_back({words, style_of(run.solver).colour, kMeasured, style_of(run.solver).marker});
  }
  if (grid.exact_known)
    entries.push_back({"direct solve (LAPACK's dgbsv): exact, after " +
                           three_significant(grid.exact_seconds * 1000) + " ms",
                       kInk, std::nullopt, Marker::kStar});
  if (level)
    entries.push_back({std::string("equal accuracy: ") + kAccuracyNames[*level] +
                           ", the finest level that every converged run reached",
                       kMarkGrey, kLevel, std::nullopt});
  const std::string caption[] = {
      "Iteration k of a run of n iterations is drawn at the run's time, by the monotonic clock,",
      "times k/n."};

  const double below_plot = kTop + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  canvas.text_height(kText);
  const double right = longest > 0 ? longest * 1000 * 1.03 : 1;
  log_plot_area(canvas, kTop, kPlot, 0, right, 0, scale, "milliseconds", "max |x - x*|");
  if (level) across(canvas, std::log10(kAccuracyLevels[*level]), kMarkGrey, kLevel);
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    const std::vector<double>& e = grid.analysis.runs[s].true_error_history;
    const double n = static_cast<double>(e.size());
    solver_markers(canvas,
                   log_line(canvas, scale, e.size(),
                            [&](std::size_t i) { return run.seconds * 1000 * (i + 1) / n; },
                            [&](std::size_t i) { return e[i]; }, style_of(run.solver).colour,
                            kMeasured),
                   run.solver);
  }
  if (grid.exact_known) {
    const PagePoint direct[1] = {canvas.at(grid.exact_seconds * 1000, scale.floor())};
    canvas.markers(direct, Marker::kStar, kInk, 5);
  }
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

std::string omega_svg(const GridRecord& grid) {
  constexpr double kTop = 45, kPlot = 220, kBetween = 75;
  constexpr double kFrom = 0.975, kTo = 2.0;  // the factors SOR takes, 1 <= omega < 2
  const Theory& theory = grid.analysis.theory;
  const std::vector<SweepRun>& sweep = grid.analysis.omega_sweep;
  const std::string heading = "SOR's factor omega on the " + grid.sides() + " grid";
  if (sweep.empty()) {
    const std::string nothing[] = {
        "No sweep of SOR's factor: the grid has no exact solution to measure its runs against."};
    return said_instead(heading, nothing);
  }
  // The prediction at every factor from 1 to 1.995, and at the optimal one.
  std::vector<std::pair<double, int>> predicted;
  for (int thousandths = 1000; thousandths < 2000; thousandths += 5)
    predicted.push_back({thousandths / 1000.0, 0});
  predicted.push_back({theory.omega_optimal, 0});
  std::ranges::sort(predicted);
  for (auto& [omega, iterations] : predicted)
    iterations = iterations_at_rate(sor_factor(theory.rho_jacobi, omega));

  LogScale iterations, errors;
  for (const auto& [omega, count] : predicted) iterations.take(count);
  bool all_limited = true, any_not_converged = false;
  for (const SweepRun& run : sweep) {
    iterations.take(run.iterations);
    if (run.max_error) errors.take(*run.max_error);
    if (run.ifail != 0) any_not_converged = true, all_limited = all_limited && run.ifail == 3;
  }
  const Rgb sor = style_of(solvers::Solver::kSor).colour;
  std::vector<LegendEntry> entries = {
      {"SOR's runs in the sweep: omega = 1.00, 1.05, ..., 1.95 and the optimal", sor,
       std::nullopt, Marker::kSquare}};
  if (any_not_converged)
    entries.push_back({all_limited ? "a run that reached the limit of " +
                                         std::to_string(grid.nodes()) + " iterations"
                                   : std::string("a run that did not converge"),
                       kMarkGrey, std::nullopt, Marker::kSquare});
  entries.push_back({"predicted: the iterations for max |x - x*| to fall to 5.0E-4 at rho(omega)",
                     kInk, kPrediction, std::nullopt});
  entries.push_back({"the timed run's factor 1.5 and the optimal 2/(1 + sqrt(1 - rho_J^2))",
                     kMarkGrey, kLevel, std::nullopt});
  const std::string caption[] = {
      "The runs stop on the stopping test, ERRN below 5.0E-4 times its first value; the",
      "prediction counts the true error's fall at the theory's rate for the factor."};

  const double second = kTop + kPlot + kBetween, below_plot = second + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  plstream& pls = canvas.pls();
  canvas.text_height(kText);
  // Each panel: its marks, then the runs, each where `value` puts it.
  // The marks, the lower factor named left of its line and the higher right
  // of its own, the words upwards, so that they never overlap.
  const double marks[2] = {std::min(theory.omega, theory.omega_optimal),
                           std::max(theory.omega, theory.omega_optimal)};
  auto mark_words = [&](double omega) {
    return omega == theory.omega_optimal && omega != theory.omega
               ? "optimal " + five_significant(omega)
               : digits(omega, std::chars_format::general, 3);
  };
  auto panel = [&](double top, const LogScale& scale, const char* y_words,
                   const std::function<std::optional<double>(const SweepRun&)>& value) {
    log_plot_area(canvas, top, kPlot, kFrom, kTo, 0.1, scale, "omega", y_words);
    for (double mark : marks) down(canvas, mark, kMarkGrey, kLevel);
    std::vector<PagePoint> converged, others;
    for (const SweepRun& run : sweep)
      if (const std::optional<double> v = value(run))
        if (const std::optional<double> y = scale.at(*v))
          (run.ifail == 0 ? converged : others).push_back(canvas.at(run.omega, *y));
    canvas.markers(others, Marker::kSquare, kMarkGrey, 3.5);
    canvas.markers(converged, Marker::kSquare, sor, 3.5);
  };
  panel(kTop, iterations, "iterations", [](const SweepRun& run) {
    return std::optional<double>(run.iterations);
  });
  log_line(canvas, iterations, predicted.size(), [&](std::size_t i) { return predicted[i].first; },
           [&](std::size_t i) { return predicted[i].second; }, kInk, kPrediction);
  const PagePoint lower = canvas.at(marks[0], iterations.high());
  const PagePoint higher = canvas.at(marks[1], iterations.high());
  canvas.page_window();
  pls.ptex(lower.x - 9, lower.y + 6, 0, -1, 1, mark_words(marks[0]).c_str());
  pls.ptex(higher.x + 9, higher.y + 6, 0, -1, 1, mark_words(marks[1]).c_str());
  panel(second, errors, "max |x - x*| at the stop",
        [](const SweepRun& run) { return run.max_error; });
  return finish_plots(canvas, heading, 22, entries, caption, below_plot);
}

std::string spectrum_svg(const GridRecord& grid) {
  constexpr double kTop = 45, kPlot = 300;
  const Theory& theory = grid.analysis.theory;
  constexpr int kConjugateGradient = static_cast<int>(solvers::Solver::kHestenesStiefel);
  const RunRecord& run = grid.runs[kConjugateGradient];
  const RunAnalysis& cg = grid.analysis.runs[kConjugateGradient];
  const std::string heading =
      "The conjugate gradient's view of the spectrum on the " + grid.sides() + " grid";
  const std::string theirs = "lambda_min " + five_significant(theory.lambda_min) + ", lambda_max " +
                             five_significant(theory.lambda_max) + ", kappa " +
                             five_significant(theory.kappa);
  const std::size_t steps = std::min(cg.ritz_min.size(), cg.ritz_max.size());
  if (steps == 0) {
    const std::string nothing[] = {
        "No Ritz values: " + no_true_errors(cg).value_or("no step of the conjugate gradient") +
            ".",
        "The interior operator's " + theirs + "."};
    return said_instead(heading, nothing);
  }
  LogScale scale;
  for (std::size_t k = 0; k < steps; ++k) scale.take(cg.ritz_min[k]), scale.take(cg.ritz_max[k]);
  scale.take(theory.lambda_min), scale.take(theory.lambda_max);
  const Rgb colour = style_of(run.solver).colour;
  const std::vector<LegendEntry> entries = {
      {"the largest and the smallest Ritz value: the extreme eigenvalues of T_k", colour,
       kMeasured, style_of(run.solver).marker},
      {"the interior operator's extreme eigenvalues 4(1 + rho_J) and 4(1 - rho_J)", kInk,
       kLevel, std::nullopt}};
  std::string estimate = "after " + counted(steps, "step") +
                         ": ritz_min " + five_significant(cg.ritz_min[steps - 1]) + ", ritz_max " +
                         five_significant(cg.ritz_max[steps - 1]);
  if (cg.kappa_estimate) estimate += ", kappa_estimate " + five_significant(*cg.kappa_estimate);
  const std::string caption[] = {
      "T_k: the Lanczos matrix of the first k steps, from each step's ALPHA and BETA.",
      "The interior operator's " + theirs + ";", estimate + "."};

  const double below_plot = kTop + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  canvas.text_height(kText);
  const double last = static_cast<double>(steps) * 1.03 + 0.5;
  log_plot_area(canvas, kTop, kPlot, 0.5, last, whole_step(last, kPlotRight - kPlotLeft), scale,
                "step k", "eigenvalue");
  for (double lambda : {theory.lambda_min, theory.lambda_max})
    if (const std::optional<double> y = scale.at(lambda)) across(canvas, *y, kInk, kLevel);
  auto step = [](std::size_t k) { return static_cast<double>(k + 1); };
  for (const std::vector<double>* ritz : {&cg.ritz_max, &cg.ritz_min})
    solver_markers(canvas,
                   log_line(canvas, scale, steps, step,
                            [&](std::size_t k) { return (*ritz)[k]; }, colour, kMeasured),
                   run.solver);
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

}  // namespace report
