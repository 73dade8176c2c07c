// The omega picture.
#include "pictures/omega.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {

// Plots SOR's runs against their factor omega in two panels, the iterations for the true error to
// fall above and one less the observed factor below, each with its predicted curve. The
// predictions and runs are gathered first, because both logarithmic scales must have taken every
// value before an axis is drawn. One lambda then draws either panel from a scale and a function
// that picks the run's value. A panel's curve has to be drawn before the next panel or
// page_window() replaces the window it is placed in.
std::string omega_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 220, kBetween = 75;
  constexpr double kFrom = 0.975, kTo = 2.0;  // the factors SOR takes, 1 <= omega < 2
  const analysis::Theory& theory = grid.analysis.theory;
  const std::vector<analysis::SweepRun>& sweep = grid.analysis.omega_sweep;
  const std::string heading =
      "SOR's factor omega on the " + format::sides(grid.record.nx, grid.record.ny) + " grid";
  if (sweep.empty()) {
    const std::string nothing[] = {
        "No sweep of SOR's factor: the grid has no exact solution to measure its runs against."};
    return said_instead(heading, nothing);
  }
  // The prediction at every factor from 1 to 1.995, and at the optimal one.
  std::vector<std::pair<double, int>> predicted;
  // Counting in whole thousandths keeps rounding from building up and fixes the number of points
  // at 200; the optimal factor makes 201.
  for (int thousandths = 1000; thousandths < 2000; thousandths += 5)
    predicted.push_back({thousandths / 1000.0, 0});
  predicted.push_back({theory.omega_optimal, 0});
  // The curve joins its points in this order, so the optimal factor has to be moved to its place
  // among the others. The counts are still 0 here and are filled in afterwards.
  std::ranges::sort(predicted);
  for (auto& [omega, iterations] : predicted)
    iterations = analysis::iterations_at_rate(analysis::sor_factor(theory.rho_jacobi, omega));

  // What a run shows: its true error's fall, and one less its observed factor.
  auto fall = [](const analysis::SweepRun& run) -> std::optional<double> {
    // A run whose error did not fall that far has no value, and so no mark in the upper panel.
    if (!run.to_true_reduction) return std::nullopt;
    return run.to_true_reduction->iterations;
  };
  // An observed factor of 0.98 gives 0.02. A factor of exactly 1 gives 0, which the scale draws on
  // its floor, and one above 1 gives a negative value, which it does not draw.
  auto gap = [](const analysis::SweepRun& run) -> std::optional<double> {
    if (!run.observed_factor) return std::nullopt;
    return 1 - *run.observed_factor;
  };
  const std::optional<analysis::SweepRun>& optimal = grid.analysis.omega_optimal_run;
  LogScale iterations, gaps;
  // The predictions count towards both ranges, so that the curves fit in the panels as well as the
  // runs do.
  for (const auto& [omega, count] : predicted) {
    iterations.take(count);
    gaps.take(1 - analysis::sor_factor(theory.rho_jacobi, omega));
  }
  bool any_not_converged = false;
  auto take = [&](const analysis::SweepRun& run) {
    if (const auto v = fall(run)) iterations.take(*v);
    if (const auto v = gap(run)) gaps.take(*v);
    // Remembers whether some run ended with a nonzero ifail, so that the legend explains the grey
    // squares only when it is needed.
    any_not_converged = any_not_converged || run.ifail != 0;
  };
  for (const analysis::SweepRun& run : sweep) take(run);
  if (optimal) take(*optimal);
  const Rgb sor = style_of(solvers::Solver::kSor).colour;
  std::vector<LegendEntry> entries = {
      {"the sweep's runs: omega 1.00, 1.05, ..., 1.95, then by 0.01 around the best", sor,
       std::nullopt, Marker::kSquare},
      {"SOR at the optimal factor, apart from the sweep", sor, std::nullopt, Marker::kTriangle}};
  if (any_not_converged)
    entries.push_back({"a run whose stopping test did not stop it (it was continued all the same)",
                       kMarkGrey, std::nullopt, Marker::kSquare});
  entries.push_back({"predicted: the same fall at rho(omega) above; 1 - rho(omega) below", kInk,
                     kPrediction, std::nullopt});
  entries.push_back({"the timed run's factor " + format::sor_factor() +
                         " and the optimal 2/(1 + sqrt(1 - rho_J^2))",
                     kMarkGrey, kLevel, std::nullopt});
  const std::string caption[] = {
      "Above: the iterations for max |x - x*| to fall to " + format::stopping_factor() +
          " of its start, each run continued",
      "past its stop. Below: one less its observed factor (e_n/e_(n-m))^(1/m), over the last",
      "quarter of its true errors up to its stop: the closer to 0, the slower it falls."};

  const double second = kTop + kPlot + kBetween, below_plot = second + kPlot;
  // The page's height depends on the number of legend entries, so all of them must be added before
  // this.
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(caption)));
  plstream& pls = canvas.pls();
  canvas.text_height(kText);
  // Each panel: its marks, then the runs, each where `value` puts it.
  // The marks, the lower factor named left of its line and the higher right
  // of its own, the words upwards, so that they never overlap.
  const double marks[2] = {std::min(theory.omega, theory.omega_optimal),
                           std::max(theory.omega, theory.omega_optimal)};
  // The exact comparison works because the marks are copies of these same two factors. When the
  // two are equal, both marks get the timed run's wording and neither says "optimal".
  auto mark_words = [&](double omega) {
    return omega == theory.omega_optimal && omega != theory.omega
               ? "optimal " + format::five_significant(omega)
               : format::digits(omega, std::chars_format::general, 3);
  };
  auto panel = [&](double top, const LogScale& scale, const char* y_words,
                   const std::function<std::optional<double>(const analysis::SweepRun&)>& value) {
    // Sets the window that the marks and the runs' points below are placed in, so it has to come
    // first.
    log_plot_area(canvas, top, kPlot, kFrom, kTo, 0.1, scale, "omega", y_words);
    for (double mark : marks) down(canvas, mark, kMarkGrey, kLevel);
    std::vector<PagePoint> converged, others, at_optimal;
    auto place = [&](const analysis::SweepRun& run, std::vector<PagePoint>& into) {
      // A run is left out for either of two reasons: it has no such value, or the value has no
      // place on a logarithmic scale.
      if (const std::optional<double> v = value(run))
        if (const std::optional<double> y = scale.at(*v)) into.push_back(canvas.at(run.omega, *y));
    };
    for (const analysis::SweepRun& run : sweep) place(run, run.ifail == 0 ? converged : others);
    // The optimal run goes in a list of its own whatever its ifail, so it is a triangle and never
    // one of the squares.
    if (optimal) place(*optimal, at_optimal);
    // Later markers cover earlier ones: the grey squares go down first and the triangle last, so
    // that it stays visible over a sweep run at nearly the same factor.
    canvas.markers(others, Marker::kSquare, kMarkGrey, 3.5);
    canvas.markers(converged, Marker::kSquare, sor, 3.5);
    canvas.markers(at_optimal, Marker::kTriangle, sor, 4.5);
  };
  panel(kTop, iterations, "iterations, the true error's fall", fall);
  log_line(
      canvas, iterations, predicted.size(), [&](std::size_t i) { return predicted[i].first; },
      [&](std::size_t i) { return predicted[i].second; }, kInk, kPrediction);
  // Both places are taken while the upper panel's window still holds; the words themselves are
  // written in page points after page_window().
  const PagePoint lower = canvas.at(marks[0], iterations.high());
  const PagePoint higher = canvas.at(marks[1], iterations.high());
  canvas.page_window();
  // The direction (0, -1) runs up the page, since page y grows downwards, and the justification of
  // 1 puts the end of the words at the given point, 6 points below the panel's top edge.
  pls.ptex(lower.x - 9, lower.y + 6, 0, -1, 1, mark_words(marks[0]).c_str());
  pls.ptex(higher.x + 9, higher.y + 6, 0, -1, 1, mark_words(marks[1]).c_str());
  // Sets a window again after page_window(), which the lower curve needs for its points.
  panel(second, gaps, "1 - factor", gap);
  log_line(
      canvas, gaps, predicted.size(), [&](std::size_t i) { return predicted[i].first; },
      [&](std::size_t i) { return 1 - analysis::sor_factor(theory.rho_jacobi, predicted[i].first); },
      kInk, kPrediction);
  return finish_plots(canvas, heading, 22, entries, caption, below_plot);
}

}  // namespace pictures
