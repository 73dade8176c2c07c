// The spectrum picture: the conjugate gradient in its own terms.
#include "pictures/spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {
namespace {

// The interior operator's eigenvalues 4 - 2cos(p pi/(NX-1)) - 2cos(q pi/(NY-1)),
// each value once.
std::vector<double> eigenvalues(const record::Grid& grid) {
  // One value for each unknown at first. A 5 by 5 grid gives 9, of which 5 differ: about 1.17,
  // 2.59, 4, 5.41 and 6.83.
  std::vector<double> values;
  for (int p = 1; p < grid.nx - 1; ++p)
    for (int q = 1; q < grid.ny - 1; ++q)
      values.push_back(4 - 2 * std::cos(p * std::numbers::pi / (grid.nx - 1)) -
                       2 * std::cos(q * std::numbers::pi / (grid.ny - 1)));
  // std::unique compares neighbours only, so equal values must first be brought together.
  std::ranges::sort(values);
  // Swapping p and q on a square grid, or cosines that cancel, gives the same eigenvalue with
  // different rounding, hence a tolerance in place of ==.
  values.erase(std::unique(values.begin(), values.end(),
                           [](double a, double b) { return std::fabs(a - b) < 1e-9; }),
               values.end());
  return values;
}

// The points, each that falls within a point of one kept before it left
// out: thousands of values crowd into a few rows of the page.
std::vector<PagePoint> thinned(std::vector<PagePoint> points) {
  // Ordered by x and then y, the points of one step stand together from one end of the page to the
  // other, so a comparison with the last point kept is enough.
  std::ranges::sort(points, {}, [](const PagePoint& p) { return std::pair(p.x, p.y); });
  std::vector<PagePoint> kept;
  // The distance is from the last point kept, not the last one seen, so a dense column thins out
  // but does not collapse. At one x, the y values 10, 10.6 and 11.2 leave 10 and 11.2.
  for (const PagePoint& p : points)
    if (kept.empty() || std::fabs(p.x - kept.back().x) > 1 || std::fabs(p.y - kept.back().y) > 1)
      kept.push_back(p);
  return kept;
}

}  // namespace

// Stacks three plots over one legend and caption: the energy norm with its bound, the residuals
// with the max-norm error, and the Ritz values beside the operator's eigenvalues. The scales take
// in their values before anything is drawn, since each plot's axis and lines must use the same
// finished scale.
std::string spectrum_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 210, kBetween = 70;
  const analysis::Theory& theory = grid.analysis.theory;
  // The solver's enum value is the index into runs and histories alike, so those must keep the
  // enum's order.
  constexpr int kConjugateGradient = static_cast<int>(solvers::Solver::kHestenesStiefel);
  const record::RunRecord& run = grid.record.runs[kConjugateGradient];
  const analysis::RunAnalysis& cg = grid.analysis.runs[kConjugateGradient];
  const std::vector<float>& measures = grid.record.histories[kConjugateGradient];
  const std::string heading = "The conjugate gradient in its own terms on the " +
                              format::sides(grid.record.nx, grid.record.ny) + " grid";
  const std::string theirs = "lambda_min " + format::five_significant(theory.lambda_min) +
                             ", lambda_max " + format::five_significant(theory.lambda_max) +
                             ", kappa " + format::five_significant(theory.kappa);
  const std::size_t steps = cg.ritz_values.size();
  // This return also guards the code below, where the bound reads energy[0] and the caption reads
  // the last Ritz extremes. The operator's own eigenvalues need no run, so they are still given.
  if (steps == 0 || cg.energy_error_history.empty()) {
    const std::string nothing[] = {
        "No Ritz values: " + no_true_errors(cg).value_or("no step of the conjugate gradient") + ".",
        "The interior operator's " + theirs + "."};
    return said_instead(heading, nothing);
  }
  const Rgb colour = style_of(run.solver).colour;
  const std::vector<double>& energy = cg.energy_error_history;
  const double q = theory.cg_factor;
  // With q = 0.5 and energy[0] = 3 the bound is 6 at k = 0 and 1.5 at k = 2; the factor 2 makes it
  // start above the measured curve.
  auto bound = [&](std::size_t k) { return 2 * std::pow(q, static_cast<double>(k)) * energy[0]; };
  const std::vector<double> spectrum = eigenvalues(grid.record);

  // Each scale gathers every series its plot will show, the bound included, so that curves in one
  // plot can be compared by height.
  LogScale norms, residuals, values;
  for (std::size_t k = 0; k < energy.size(); ++k) norms.take(energy[k]), norms.take(bound(k));
  for (float e : measures) residuals.take(e);
  for (double e : cg.residual_history) residuals.take(e);
  for (double e : cg.true_error_history) residuals.take(e);
  for (const std::vector<double>& at : cg.ritz_values)
    for (double v : at) values.take(v);
  for (double v : spectrum) values.take(v);
  norms.keep_decades(12), residuals.keep_decades(12);

  // Each entry repeats the colour and stroke or marker that its series is drawn with further down;
  // a change to one has to be made to the other.
  const std::vector<LegendEntry> entries = {
      {"above: ||x_k - x*||_A, the error in the energy norm after k steps", colour, kMeasured,
       std::nullopt},
      {"above: its bound 2 q^k ||x_0 - x*||_A, q = (sqrt(kappa) - 1)/(sqrt(kappa) + 1)", kInk,
       kPrediction, std::nullopt},
      {"middle: ERRN, the largest |r| of the recursive residual r + alpha*Ap", colour, kMeasured,
       style_of(run.solver).marker},
      {"middle: the true residual max |B - A x_k|, from x_k itself", colour, kTruth, std::nullopt},
      {"middle: max |x_k - x*|, the max-norm error, which q^k does not bound", kMarkGrey,
       kMeasured, std::nullopt},
      {"below: every Ritz value after step k: the eigenvalues of T_k", colour, std::nullopt,
       Marker::kCircle},
      {"below, right: the interior operator's eigenvalues", kInk, std::nullopt, Marker::kSquare},
      {"below: its extreme eigenvalues 4(1 - rho_J) and 4(1 + rho_J)", kInk, kLevel,
       std::nullopt}};
  const std::string after = "ritz_min " + format::five_significant(cg.ritz_min.back()) +
                            ", ritz_max " + format::five_significant(cg.ritz_max.back());
  const std::string caption[] = {
      "The energy bound " +
          std::string(cg.energy_bound_holds.value_or(false) ? "held at every step"
                                                            : "did not hold at every step") +
          ". T_k: the Lanczos matrix of the first k steps,",
      "from each step's ALPHA and BETA. The interior operator's:",
      theirs + ".",
      "After " + format::counted(steps, "step") + " (" +
          format::counted(run.iterations, "iteration") + " on the screen):",
      after + (cg.kappa_estimate ? ", kappa_estimate " +
                                       format::five_significant(*cg.kappa_estimate) + "."
                                 : ".")};

  // The tops of the plots are 45, 325 and 605 points down the page, and the third plot ends at
  // 815.
  const double second = kTop + kPlot + kBetween, third = second + kPlot + kBetween;
  const double below_plot = third + kPlot;
  // The page's height depends on the number of legend entries and caption lines, here 8 and 5,
  // which is why both are built before the canvas.
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  canvas.text_height(kText);
  // The longer of the two histories sets the horizontal axis of both upper plots, so a step stands
  // at the same x in each. 100 values give an axis that ends at 103.
  const double longest = static_cast<double>(std::max(energy.size(), measures.size()));
  const double last = longest * 1.03;
  const double step_words = whole_step(last, kPlotRight - kPlotLeft);
  auto at_step = [](std::size_t k) { return static_cast<double>(k); };
  log_plot_area(canvas, kTop, kPlot, -0.5, last, step_words, norms, "step k", "energy norm");
  log_line(canvas, norms, energy.size(), at_step, [&](std::size_t k) { return energy[k]; },
           colour, kMeasured);
  log_line(canvas, norms, energy.size(), at_step, bound, kInk, kPrediction);

  log_plot_area(canvas, second, kPlot, -0.5, last, step_words, residuals, "step k",
                "residual and error");
  // The line is drawn while the arguments are evaluated, so the markers come to lie on top of it.
  solver_markers(canvas,
                 log_line(
                     canvas, residuals, measures.size(), at_step,
                     [&](std::size_t k) { return measures[k]; }, colour, kMeasured),
                 run.solver);
  log_line(
      canvas, residuals, cg.residual_history.size(), at_step,
      [&](std::size_t k) { return cg.residual_history[k]; }, colour, kTruth);
  log_line(
      canvas, residuals, cg.true_error_history.size(), at_step,
      [&](std::size_t k) { return cg.true_error_history[k]; }, kMarkGrey, kMeasured);

  // The operator's eigenvalues get a column of their own to the right of the last step: after 50
  // steps it stands at 55 and the axis ends at 56.
  const double rug = static_cast<double>(steps) * 1.08 + 1;
  log_plot_area(canvas, third, kPlot, 0.5, rug + 1, whole_step(rug, kPlotRight - kPlotLeft),
                values, "step k", "eigenvalue");
  // A value for which the scale gives no position is passed over, here and in the two loops below.
  for (double lambda : {theory.lambda_min, theory.lambda_max})
    if (const std::optional<double> y = values.at(lambda)) across(canvas, *y, kInk, kLevel);
  std::vector<PagePoint> ritz, operator_values;
  // ritz_values[0] belongs to step 1, hence k + 1. The points are turned into page points here
  // because thinned measures its distance of 1 on the page, not in steps or eigenvalues.
  for (std::size_t k = 0; k < steps; ++k)
    for (double v : cg.ritz_values[k])
      if (const std::optional<double> y = values.at(v))
        ritz.push_back(canvas.at(static_cast<double>(k + 1), *y));
  for (double v : spectrum)
    if (const std::optional<double> y = values.at(v)) operator_values.push_back(canvas.at(rug, *y));
  canvas.markers(thinned(std::move(ritz)), Marker::kCircle, colour, 1.8);
  canvas.markers(thinned(std::move(operator_values)), Marker::kSquare, kInk, 1.8);
  return finish_plots(canvas, heading, 28, entries, caption, below_plot);
}

}  // namespace pictures
