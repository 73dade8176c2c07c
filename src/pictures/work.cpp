// The work picture.
#include "pictures/work.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {

// Draws the picture in two passes over the three runs. The first feeds the errors to one log
// scale, finds the longest time and words the legend; the second draws the lines and collects the
// stop circles. The canvas can only be made between them, because its height depends on the number
// of legend entries and its axes on the finished scale and time range. A run whose
// continued.true_error is empty keeps its legend entry but gets neither line nor circle.
std::string work_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 300;
  constexpr Marker kDirectMarkers[] = {Marker::kStar, Marker::kSquare};
  const std::string heading =
      "True error against time on the " + format::sides(grid.record.nx, grid.record.ny) + " grid";
  const std::vector<analysis::DirectSolve>& direct = grid.analysis.direct;
  LogScale scale;
  double longest = 0;
  if (grid.exact_known()) scale.take(0);  // the direct solves' answers
  for (const analysis::DirectSolve& solve : direct) longest = std::max(longest, solve.seconds);
  for (double level : analysis::kAccuracyLevels) scale.take(level);
  std::vector<LegendEntry> entries;
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const analysis::Continued& continued = seen.continued;
    std::string words = std::string(record::solver_name(run.solver)) + ": ";
    // Only the last branch widens the scale and the time range, and it may call back() because the
    // branch before it has ruled out an empty true_error.
    if (const std::optional<std::string> none = no_true_errors(seen)) {
      words += *none;
    } else if (continued.true_error.empty()) {
      words += "not continued";
    } else {
      scale.take(continued.start_error);
      for (double e : continued.true_error) scale.take(e);
      const double each = analysis::per_iteration(run, seen);
      // The line's last point lies at k = size(), so this is the run's rightmost time: 200 errors
      // at 0.0005 s each reach 0.1 s.
      longest = std::max(longest, each * static_cast<double>(continued.true_error.size()));
      words += "max |x - x*| after each " +
               std::string(run.solver == solvers::Solver::kHestenesStiefel ? "step" : "sweep") +
               ", " + scientific(continued.true_error.back()) + " after " +
               format::three_significant(each * continued.true_error.size() * 1000) + " ms";
    }
    entries.push_back({words, style_of(run.solver).colour, kMeasured, style_of(run.solver).marker});
  }
  entries.push_back({"where each run's stopping test stopped it", kInk, std::nullopt,
                     Marker::kCircle});
  // The bound matches the marker loop below, so a direct solve past the last marker gets neither
  // entry nor symbol, though its seconds still count in longest.
  for (std::size_t d = 0; d < direct.size() && d < std::size(kDirectMarkers); ++d)
    entries.push_back({"direct, exact: " + std::string(direct[d].method) + ", " +
                           format::three_significant(direct[d].seconds * 1000) + " ms",
                       kInk, std::nullopt, kDirectMarkers[d]});
  entries.push_back({"the true errors 1e-1 to 1e-4 at which the page compares the runs", kMarkGrey,
                     kLevel, std::nullopt});
  const std::string caption[] = {
      "Each run continued past its stop in its own arithmetic, iteration k drawn at k times",
      "its median time per iteration, timed alone; the direct solves at their medians, on 0."};

  const double below_plot = kTop + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  canvas.text_height(kText);
  // Seconds become milliseconds with 3% to spare, so 0.1 s gives an axis to 103; the 1 keeps the
  // range from being empty when nothing took time.
  const double right = longest > 0 ? longest * 1000 * 1.03 : 1;
  log_plot_area(canvas, kTop, kPlot, 0, right, 0, scale, "milliseconds", "max |x - x*|");
  for (double level : analysis::kAccuracyLevels)
    across(canvas, std::log10(level), kMarkGrey, kLevel);
  std::vector<PagePoint> stops;
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const analysis::Continued& continued = seen.continued;
    if (continued.true_error.empty()) continue;
    const double each = analysis::per_iteration(run, seen) * 1000;
    // Point 0 is the error before the first iteration and point k is true_error[k - 1], so n
    // errors make n + 1 points and k may be n at most.
    auto error = [&](std::size_t k) { return k == 0 ? continued.start_error : continued.true_error[k - 1]; };
    solver_markers(canvas,
                   log_line(
                       canvas, scale, continued.true_error.size() + 1,
                       [&](std::size_t k) { return each * static_cast<double>(k); }, error,
                       style_of(run.solver).colour, kMeasured),
                   run.solver);
    const std::size_t stop = run.updates();  // the timed run's x: after its updates
    // A conjugate gradient that converged at its 50th error measure made 49 updates, so its circle
    // goes at k = 49. A stop beyond the continued errors would index past their end, and gets no
    // circle.
    if (stop <= continued.true_error.size())
      if (const std::optional<double> y = scale.at(error(stop)))
        stops.push_back(canvas.at(each * static_cast<double>(stop), *y));
  }
  canvas.markers(stops, Marker::kCircle, kInk, 3);
  for (std::size_t d = 0; d < direct.size() && d < std::size(kDirectMarkers); ++d) {
    // An exact answer has error 0, which has no logarithm, so the marker sits on the scale's
    // floor.
    const PagePoint at[1] = {canvas.at(direct[d].seconds * 1000, scale.floor())};
    canvas.markers(at, kDirectMarkers[d], kInk, 5);
  }
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

}  // namespace pictures
