// The study's pictures.
#include "study/pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "format/numbers.h"
#include "pictures/log_scale.h"
#include "pictures/plots.h"
#include "pictures/style.h"
#include "pictures/text.h"

namespace study {
namespace {

using pictures::Canvas;
using pictures::LegendEntry;
using pictures::LogScale;
using pictures::Marker;
using pictures::PagePoint;

// Both pictures start their first plot kTop below the page's top. kPlot is the height of the
// scaling plot alone; the speed-up panels have a height of their own, kPanel.
constexpr double kTop = 50, kPlot = 320;
// The processes' lines, when more than one, are dashed: another machine's
// worth of the same method.
constexpr pictures::Stroke kFitted = pictures::kMeasured,
                           kFittedApart{pictures::kMeasured.width, pictures::Dash::kDashed};

// The bare label stands for one process, so lines of one method on different numbers of processes
// stay apart in the legend: the label alone, then the label with ", 4 processes" after it.
std::string with_processes(const std::string& label, int processes) {
  return processes == 1 ? label : label + ", " + std::to_string(processes) + " processes";
}

}  // namespace

MethodStyle style_of(Family family) {
  const auto& gauss_seidel = pictures::style_of(solvers::Solver::kGaussSeidel);
  const auto& sor = pictures::style_of(solvers::Solver::kSor);
  const auto& cg = pictures::style_of(solvers::Solver::kHestenesStiefel);
  switch (family) {
    case Family::gauss_seidel: return {gauss_seidel.colour, gauss_seidel.marker};
    case Family::sor: return {sor.colour, sor.marker};
    case Family::sor_optimal: return {{86, 180, 233}, Marker::kSquare};  // sky blue
    case Family::cg: return {cg.colour, cg.marker};
    case Family::cg_icc: return {{204, 121, 167}, Marker::kTriangle};  // reddish purple
    case Family::cg_gamg: return {{230, 159, 0}, Marker::kCircle};     // orange
    case Family::cg_boomeramg: return {{0, 0, 0}, Marker::kCircle};
    case Family::cg_mg: return {{170, 150, 0}, Marker::kCircle};  // dark yellow
    case Family::cholesky: return {{110, 110, 110}, Marker::kSquare};
    case Family::sine_transform: return {{140, 80, 30}, Marker::kSquare};  // brown
  }
  // Reached only by a value that has no case above. The black circle is also what cg_boomeramg
  // gets, so a new Family needs its own case to be told apart.
  return {{0, 0, 0}, Marker::kCircle};
}

// Goes over the lines twice: first to let the two scales and the extrapolation flag take in every
// point, then to draw. The canvas needs its height and window before anything is placed on it, so
// the passes can't be joined.
std::string scaling_picture(const StudyRecord& record, const ScalingFigure& figure) {
  const std::vector<ScalingLine> lines = scaling_lines(record, figure);
  LogScale unknowns, values;
  bool extrapolations = false;
  for (const ScalingLine& line : lines) {
    // Extrapolated points widen the axes as measured ones do; without them a star could fall
    // outside the window.
    for (const auto* points : {&line.measured, &line.extrapolated})
      for (const analysis::ScalingPoint& point : *points) {
        unknowns.take(point.unknowns);
        values.take(point.value);
      }
    extrapolations = extrapolations || !line.extrapolated.empty();
  }
  const std::string heading = std::string(figure.label) + " to the true error's fall, against unknowns";
  std::vector<std::string> caption = {
      "A point a run, to the true max error falling to " + format::stopping_factor() +
          " of its start; a line the",
      "least-squares power law of a method's measured runs on grids of " +
          std::to_string(static_cast<int>(kFittedFrom)) + " unknowns",
      "or more (three sizes at least), its exponent in the legend."};
  if (std::string(figure.key) != "iterations")
    caption.push_back("Seconds: the setup and the solve, the median of five where under a second.");
  // Without lines the scales have taken no value and there is no range to draw, so this returns
  // before a canvas is made, with a sentence under the same heading.
  if (lines.empty()) {
    const std::string words[] = {"No run of the study's series of sizes reached the target yet."};
    return pictures::said_instead(heading, words);
  }
  std::vector<LegendEntry> entries;
  // Must count what is pushed to the legend below and the caption's lines, because the page's
  // height is fixed from it: eight lines, a star entry and four caption lines make 13 rows. A new
  // kind of entry has to be added here too.
  const std::size_t rows = lines.size() + (extrapolations ? 1 : 0) + caption.size();
  Canvas canvas(pictures::kPlotsWidth, pictures::plots_height(kTop + kPlot, rows));
  canvas.text_height(pictures::kText);
  canvas.viewport(pictures::kPlotLeft, kTop, pictures::kPlotRight, kTop + kPlot);
  // Horizontal positions are powers of ten, matching the std::log10 of each point placed below:
  // 10,000 unknowns stand at 4.
  canvas.window(unknowns.low(), unknowns.high(), values.bottom(), values.high());
  // In PLplot's option letters the l labels the x axis logarithmically. The y axis gets just its
  // two edges here, as log_y_axis deals with the rest of it.
  canvas.pls().box("bcnstl", 0, 0, "bc", 0, 0);
  pictures::log_y_axis(canvas, values);
  pictures::axis_words(canvas, "unknowns, (NX-2)(NY-2)", figure.label, 5.2);
  for (const ScalingLine& line : lines) {
    const MethodStyle style = style_of(line.family);
    const pictures::Stroke stroke = line.processes == 1 ? kFitted : kFittedApart;
    std::string words = with_processes(line.label, line.processes) + ": ";
    if (line.law) {
      // The fitted line spans only the measured points from kFittedFrom up, so it doesn't suggest
      // a fit over the smaller grids or the extrapolated runs. The infinity and the 0 give way to
      // the first point that counts; a law without such a point would leave the ends unusable.
      double fewest = std::numeric_limits<double>::infinity(), most = 0;
      for (const analysis::ScalingPoint& point : line.measured)
        if (point.unknowns >= kFittedFrom)
          fewest = std::min(fewest, point.unknowns), most = std::max(most, point.unknowns);
      // A power law is straight on log-log axes, so its two ends are enough: the law is evaluated
      // at the fewest and the most unknowns, and the logarithm taken after.
      const PagePoint ends[2] = {canvas.at(std::log10(fewest), std::log10(line.law->at(fewest))),
                                 canvas.at(std::log10(most), std::log10(line.law->at(most)))};
      canvas.line(ends, style.colour, stroke.width, stroke.dash);
      // The exponent is the slope of the line just drawn, to two decimals: 1.0374 reads
      // "unknowns^1.04".
      words += std::string(figure.label) + " ~ unknowns^" +
               format::digits(line.law->exponent, std::chars_format::fixed, 2);
    } else {
      words += "too few sizes measured to fit";
    }
    // A value for which the scale gives no position is left out of the markers, while the rest of
    // the line's points are still drawn.
    auto marks = [&](const std::vector<analysis::ScalingPoint>& points, Marker marker) {
      std::vector<PagePoint> at;
      for (const analysis::ScalingPoint& point : points)
        if (const auto y = values.at(point.value)) at.push_back(canvas.at(std::log10(point.unknowns), *y));
      canvas.markers(at, marker, style.colour, 3.5);
    };
    marks(line.measured, style.marker);
    marks(line.extrapolated, Marker::kStar);
    // A line without a law has no stroke in the legend either, so its entry shows a marker and the
    // words that say why.
    entries.push_back({words, style.colour, line.law ? std::optional(stroke) : std::nullopt, style.marker});
  }
  // One entry explains the stars of all methods, in grey because each star on the plot has its own
  // method's colour. Its row is the extra 1 in the count above.
  if (extrapolations)
    entries.push_back({"a run cut short by the budget, at its extrapolation (not fitted)",
                       pictures::kMarkGrey, std::nullopt, Marker::kStar});
  return pictures::finish_plots(canvas, heading, 25, entries, caption, kTop + kPlot);
}

// When both series are empty, speedup_picture has no panel to draw and would return a page with
// just its caption.
bool has_speedups(const StudyRecord& record) {
  return !speedups(record, Scaling::strong).empty() || !speedups(record, Scaling::weak).empty();
}

std::string speedup_picture(const StudyRecord& record) {
  struct Panel {
    Scaling series;
    const char* heading;
    const char* y_words;
    std::vector<Speedup> lines;
  };
  std::vector<Panel> panels;
  // Each Panel is copied out of the list, whose elements are const, so that its lines can be
  // filled in and the whole moved into panels.
  for (Panel panel : {Panel{Scaling::strong, "Strong scaling: one grid on more processes",
                            "speed-up T(1)/T(P)", {}},
                      Panel{Scaling::weak, "Weak scaling: as many unknowns a process",
                            "efficiency T(1)/T(P)", {}}}) {
    panel.lines = speedups(record, panel.series);
    // A series without speed-ups is dropped here, so the page's height and the drawing loop both
    // see just the panels that will be drawn.
    if (!panel.lines.empty()) panels.push_back(std::move(panel));
  }
  // From a panel's top: its plot, the axis's words, its legend; the next
  // panel's title above it.
  constexpr double kPanel = 260, kToLegend = 55, kToNextPanel = 70;
  // Adds up beforehand the space the drawing loop will use, with one legend row more than the
  // lines for the ideal. A panel of three lines takes 260 + 55 + 70 and four rows.
  double height = kTop;
  for (const Panel& panel : panels)
    height += kPanel + kToLegend + pictures::kRow * static_cast<double>(panel.lines.size() + 1) + kToNextPanel;
  Canvas canvas(pictures::kPlotsWidth, height + pictures::kRow * 3);
  canvas.text_height(pictures::kText);
  double top = kTop;
  for (const Panel& panel : panels) {
    int most_processes = 1;
    double most = 1;
    for (const Speedup& line : panel.lines)
      for (const Speedup::Point& point : line.points)
        most_processes = std::max(most_processes, point.processes), most = std::max(most, point.ratio);
    const bool strong = panel.series == Scaling::strong;
    // The strong panel must hold the ideal line's end as well as the points: with 8 processes and
    // a best ratio of 6.2 the top is 8 * 1.1 = 8.8. The weak ideal stays at 1, so a best
    // efficiency of 1.05 gives 1.26.
    const double y_top = strong ? std::max<double>(most, most_processes) * 1.1 : std::max(most, 1.0) * 1.2;
    canvas.viewport(pictures::kPlotLeft, top, pictures::kPlotRight, top + kPanel);
    // Half a process of margin at each side keeps the markers at 1 and at the largest number of
    // processes off the frame.
    canvas.window(0.5, most_processes + 0.5, 0, y_top);
    // The x axis gets an explicit tick interval, as processes are whole numbers; a 0 leaves the
    // interval to PLplot.
    canvas.pls().box("bcnst", pictures::whole_step(most_processes, pictures::kPlotRight - pictures::kPlotLeft), 0,
                     "bcnstv", 0, 0);
    pictures::axis_words(canvas, "processes", panel.y_words, 4.0);
    // The ideal: P times as fast, or as fast.
    const PagePoint ideal[2] = {canvas.at(1, 1), canvas.at(most_processes, strong ? most_processes : 1)};
    canvas.line(ideal, pictures::kMarkGrey, pictures::kLevel.width, pictures::kLevel.dash);
    std::vector<LegendEntry> entries;
    for (const Speedup& line : panel.lines) {
      const MethodStyle style = style_of(line.family);
      std::vector<PagePoint> points;
      std::string words = line.label + ":";
      for (const Speedup::Point& point : line.points) {
        points.push_back(canvas.at(point.processes, point.ratio));
        if (point.processes == 1) continue;  // 1 by definition
        words.append(" ").append(format::digits(point.ratio, std::chars_format::fixed, 2));
        words.append(" on ").append(std::to_string(point.processes)).append(",");
      }
      // Takes off the last comma, or the colon when the line has no point beyond one process.
      // Ratios of 1.9 on 2 and 3.6 on 4 read ": 1.90 on 2, 3.60 on 4".
      words.pop_back();
      canvas.line(points, style.colour, pictures::kMeasured.width);
      canvas.markers(points, style.marker, style.colour, 3.5);
      entries.push_back({words, style.colour, pictures::kMeasured, style.marker});
    }
    entries.push_back({strong ? "ideal: P times as fast" : "ideal: as fast on every number of processes",
                       pictures::kMarkGrey, pictures::kLevel, std::nullopt});
    pictures::title(canvas, panel.heading, pictures::kPlotLeft, pictures::kPlotRight - pictures::kPlotLeft,
                    top - 25);
    // The next panel is placed from where legend says this one's ended, not from the sum made for
    // the page's height.
    top = pictures::legend(canvas, entries, pictures::kPlotLeft, top + kPanel + kToLegend,
                           pictures::kPlotRight - pictures::kPlotLeft, 1) +
          kToNextPanel;
  }
  // The loop left a whole gap for a next panel after the last one; all but one row of it is taken
  // back, so the caption starts a row below the last legend.
  top -= kToNextPanel - pictures::kRow;
  const std::string caption[] = {
      "T: the seconds of setup and solve to the true error's fall to " + format::stopping_factor() +
          " of its start, each",
      "the median of five where under a second. Only a method of the same name on every",
      "number of processes is compared: process-local SOR is not Gauss-Seidel."};
  pictures::text_lines(canvas, caption, pictures::kPlotLeft, top);
  return canvas.finish();
}

}  // namespace study
