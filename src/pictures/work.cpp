// The work picture.
#include "pictures/work.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {

std::string work_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 300;
  const std::string heading =
      "True error against time on the " + format::sides(grid.record.nx, grid.record.ny) + " grid";
  const std::optional<std::size_t> level = analysis::equal_accuracy_level(grid);
  LogScale scale;
  double longest = grid.exact_known() ? grid.analysis.exact_seconds : 0;
  if (grid.exact_known()) scale.take(0);  // the direct solve's answer
  if (level) scale.take(analysis::kAccuracyLevels[*level]);
  std::vector<LegendEntry> entries;
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    std::string words = std::string(record::solver_name(run.solver)) + ": ";
    if (const std::optional<std::string> none = no_true_errors(seen)) {
      words += *none;
    } else {
      for (double e : seen.true_error_history) scale.take(e);
      longest = std::max(longest, run.seconds);
      words += "max |x - x*| " + scientific(seen.true_error_history.back()) + " after " +
               format::three_significant(run.seconds * 1000) + " ms, " +
               format::counted(run.iterations, "iteration");
    }
    entries.push_back({words, style_of(run.solver).colour, kMeasured, style_of(run.solver).marker});
  }
  if (grid.exact_known())
    entries.push_back({"direct solve (LAPACK's dgbsv): exact, after " +
                           format::three_significant(grid.analysis.exact_seconds * 1000) + " ms",
                       kInk, std::nullopt, Marker::kStar});
  if (level)
    entries.push_back({std::string("equal accuracy: ") + analysis::kAccuracyNames[*level] +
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
  if (level) across(canvas, std::log10(analysis::kAccuracyLevels[*level]), kMarkGrey, kLevel);
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const std::vector<double>& e = grid.analysis.runs[s].true_error_history;
    const double n = static_cast<double>(e.size());
    solver_markers(canvas,
                   log_line(
                       canvas, scale, e.size(),
                       [&](std::size_t i) { return run.seconds * 1000 * (i + 1) / n; },
                       [&](std::size_t i) { return e[i]; }, style_of(run.solver).colour, kMeasured),
                   run.solver);
  }
  if (grid.exact_known()) {
    const PagePoint direct[1] = {canvas.at(grid.analysis.exact_seconds * 1000, scale.floor())};
    canvas.markers(direct, Marker::kStar, kInk, 5);
  }
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

}  // namespace pictures
