// The pictures: line plots of histories and figures, and images of node
// values, drawn from a few shared pieces: the palette with the solvers'
// styles, the logarithmic scale with its floor for zeros, the legend, and
// the image of node values with its colour scale.
#include "report/plots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "report/scaling.h"
#include "solvers/band.h"

namespace report {
namespace {

// ---------------------------------------------------------------- palette

constexpr Rgb kInk{0, 0, 0}, kFloorGrey{150, 150, 150};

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

// An entry of a legend: its words after its sample, a line (dashed or
// not), a marker, or both, in its colour.
struct LegendEntry {
  std::string words;
  Rgb colour = kInk;
  bool line = false, dashed = false;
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
    if (entry.line) canvas.line(ends, entry.colour, entry.dashed ? 1 : 2, entry.dashed);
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
  double high() const { return least_ > most_ ? 0 : std::max(std::ceil(most_), std::floor(least_) + 1); }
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

// Two decimals with a decimal point whatever the locale.
std::string two_decimals(double value) {
  char digits[32];
  return {digits,
          std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr};
}

std::string size_of(const GridRecord& grid) {
  return std::to_string(grid.nx) + " by " + std::to_string(grid.ny);
}

// A run's outcome and iterations: "Gauss-Seidel: converged, 1033
// iterations", "... broken off after 48", "... limit of 6400 reached".
std::string run_words(const RunRecord& run, int limit) {
  const std::string name = std::string(solver_name(run.solver)) + ": ";
  const std::string_view ended = outcome(run.solver, run.ifail);
  const std::string count = std::to_string(run.iterations);
  if (ended == "converged")
    return name + "converged, " + count + (run.iterations == 1 ? " iteration" : " iterations");
  if (ended == "break") return name + "broken off after " + count;
  if (ended == "limit") return name + "limit of " + std::to_string(limit) + " reached";
  if (ended == "singular") return name + "matrix singular, after " + count;
  return name + std::string(ended);
}

// What each solver's error measure is, as caption lines.
const std::string kMeasureLines[] = {
    "error measure ERRN: for Gauss-Seidel and SOR the largest change of a node",
    "in a sweep, for Hestenes-Stiefel the largest residual |A*x - B|"};

// ----------------------------------------------------------- the plots

constexpr int kMarkersPerLine = 8;  // along each history, apart from its last

}  // namespace

std::string convergence_svg(const GridRecord& grid) {
  constexpr double kWidth = 680, kLeft = 80, kRight = kWidth - 20, kTop = 45, kPlot = 320;
  const std::string heading = "Convergence on the " + size_of(grid) + " grid";
  std::vector<LegendEntry> entries;
  for (const RunRecord& run : grid.runs)
    entries.push_back({run_words(run, grid.nodes()), style_of(run.solver).colour, true, false,
                       style_of(run.solver).marker});
  std::size_t longest = 0;
  for (const RunRecord& run : grid.runs) longest = std::max(longest, run.history.size());
  if (longest == 0) {
    // Nothing to draw: the picture says so, and how each run ended.
    Canvas canvas(kWidth, 100 + kRow * 4);
    title(canvas, heading, 0, kWidth, 30);
    const std::string nothing[] = {"No run made an iteration, so there is no history to draw:"};
    const double below = text_lines(canvas, nothing, kLeft, 70);
    legend(canvas, entries, kLeft, below, kRight - kLeft, 1);
    return canvas.finish();
  }
  entries.push_back({"max |x - x*| at the run's end, on the same scale", kInk, false, false,
                     Marker::kStar});
  entries.push_back(
      {"stopping level: 5.0E-4 times the run's first ERRN", kInk, true, true, std::nullopt});

  LogScale scale;
  for (const RunRecord& run : grid.runs) {
    for (float e : run.history) scale.take(e);
    if (run.history.empty()) continue;
    scale.take(solvers::kConvergence * run.history.front());
    if (run.max_error) scale.take(*run.max_error);
  }
  const double below_plot = kTop + kPlot;
  Canvas canvas(kWidth, below_plot + 55 + kRow * (entries.size() + std::size(kMeasureLines)) + 10);
  plstream& pls = canvas.pls();
  canvas.text_height(kText);
  const double last = static_cast<double>(longest) * 1.03 + 0.5;  // room for the last markers
  canvas.viewport(kLeft, kTop, kRight, below_plot);
  canvas.window(0.5, last, scale.bottom(), scale.high());
  pls.box("bcnt", whole_step(last, kRight - kLeft), 0, "bc", 0, 0);
  log_y_axis(canvas, scale);
  axis_words(canvas, "iteration", "ERRN and max |x - x*|", 4.6);
  for (const RunRecord& run : grid.runs) {
    const SolverStyle& style = style_of(run.solver);
    // The history as runs of drawable points; a NaN or infinity breaks the line.
    std::vector<PagePoint> line, marked;
    auto flush = [&] {
      canvas.line(line, style.colour, 2);
      line.clear();
    };
    const std::size_t n = run.history.size();
    // Markers spread along the line, each solver's a little apart from the others'.
    const std::size_t every = n <= kMarkersPerLine ? 1 : n / kMarkersPerLine;
    const std::size_t offset = every * (static_cast<std::size_t>(run.solver) + 1) / 4 % every;
    for (std::size_t i = 0; i < n; ++i) {
      const std::optional<double> y = scale.at(run.history[i]);
      if (!y) {
        flush();
        continue;
      }
      line.push_back(canvas.at(static_cast<double>(i + 1), *y));
      if (i % every == offset) marked.push_back(line.back());
    }
    if (line.size() == 1) marked.push_back(line.back());
    flush();
    canvas.markers(marked, style.marker, style.colour, 4);
    if (n > 0) {
      const double stop = std::log10(solvers::kConvergence * run.history.front());
      if (std::isfinite(stop)) {
        const PagePoint level[2] = {canvas.at(1, stop), canvas.at(static_cast<double>(longest), stop)};
        canvas.line(level, style.colour, 1, true);
      }
    }
    // The true error where the history ends; a run without one has none to end.
    if (run.max_error && n > 0)
      if (const std::optional<double> y = scale.at(*run.max_error)) {
        const PagePoint star[1] = {canvas.at(static_cast<double>(n), *y)};
        canvas.markers(star, Marker::kStar, style.colour, 5);
      }
  }
  title(canvas, heading, kLeft, kRight - kLeft, 28);
  const double below = legend(canvas, entries, kLeft, below_plot + 55, kRight - kLeft, 1);
  text_lines(canvas, kMeasureLines, kLeft, below);
  return canvas.finish();
}

std::string map_svg(const GridRecord& grid) {
  constexpr double kLeft = 70, kTop = 50, kBottomMargin = 60, kBarGap = 30, kBarLabels = 70;
  const std::vector<float>& x = grid.solutions[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  double minimum = std::numeric_limits<double>::infinity(), maximum = -minimum;
  for (float v : x)
    if (std::isfinite(v)) minimum = std::min<double>(minimum, v), maximum = std::max<double>(maximum, v);
  if (minimum > maximum) minimum = maximum = 0;
  if (minimum == maximum) minimum -= 0.5, maximum += 0.5;  // a flat solution in the middle
  const Area area = node_area(grid, 480);
  const std::string heading = std::string(solver_name(solvers::Solver::kHestenesStiefel)) +
                              " solution on the " + size_of(grid) + " grid";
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
        canvas.line(fitted, style.colour, 2);
        words += std::string(figure.label) + " ~ unknowns^" + two_decimals(laws[s]->exponent);
      } else {
        words += "too few sizes converged to fit";
      }
      canvas.markers(marked, style.marker, style.colour, 3.5);
      entries.push_back({words, style.colour, laws[s].has_value(), false, style.marker});
    }
    title(canvas, std::string(figure.label) + " against unknowns", left, right - left, 25);
    legend(canvas, entries, left - 40, legend_top, right - left + 40, 1);
  }
  text_lines(canvas, caption, 45, legend_top + kRow * 3 + 10);
  return canvas.finish();
}

}  // namespace report
