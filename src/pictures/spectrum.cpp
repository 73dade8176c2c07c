// The spectrum picture.
#include "pictures/spectrum.h"

#include <algorithm>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {

std::string spectrum_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 300;
  const analysis::Theory& theory = grid.analysis.theory;
  constexpr int kConjugateGradient = static_cast<int>(solvers::Solver::kHestenesStiefel);
  const record::RunRecord& run = grid.record.runs[kConjugateGradient];
  const analysis::RunAnalysis& cg = grid.analysis.runs[kConjugateGradient];
  const std::string heading = "The conjugate gradient's view of the spectrum on the " +
                              format::sides(grid.record.nx, grid.record.ny) + " grid";
  const std::string theirs = "lambda_min " + format::five_significant(theory.lambda_min) +
                             ", lambda_max " + format::five_significant(theory.lambda_max) +
                             ", kappa " + format::five_significant(theory.kappa);
  const std::size_t steps = std::min(cg.ritz_min.size(), cg.ritz_max.size());
  if (steps == 0) {
    const std::string nothing[] = {
        "No Ritz values: " + no_true_errors(cg).value_or("no step of the conjugate gradient") + ".",
        "The interior operator's " + theirs + "."};
    return said_instead(heading, nothing);
  }
  LogScale scale;
  for (std::size_t k = 0; k < steps; ++k) scale.take(cg.ritz_min[k]), scale.take(cg.ritz_max[k]);
  scale.take(theory.lambda_min), scale.take(theory.lambda_max);
  const Rgb colour = style_of(run.solver).colour;
  const std::vector<LegendEntry> entries = {
      {"the largest and the smallest Ritz value: the extreme eigenvalues of T_k", colour, kMeasured,
       style_of(run.solver).marker},
      {"the interior operator's extreme eigenvalues 4(1 + rho_J) and 4(1 - rho_J)", kInk, kLevel,
       std::nullopt}};
  std::string estimate = "after " + format::counted(steps, "step") + ": ritz_min " +
                         format::five_significant(cg.ritz_min[steps - 1]) + ", ritz_max " +
                         format::five_significant(cg.ritz_max[steps - 1]);
  if (cg.kappa_estimate)
    estimate += ", kappa_estimate " + format::five_significant(*cg.kappa_estimate);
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
                   log_line(
                       canvas, scale, steps, step, [&](std::size_t k) { return (*ritz)[k]; },
                       colour, kMeasured),
                   run.solver);
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

}  // namespace pictures
