// The omega picture.
#include "pictures/omega.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {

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
  for (int thousandths = 1000; thousandths < 2000; thousandths += 5)
    predicted.push_back({thousandths / 1000.0, 0});
  predicted.push_back({theory.omega_optimal, 0});
  std::ranges::sort(predicted);
  for (auto& [omega, iterations] : predicted)
    iterations = analysis::iterations_at_rate(analysis::sor_factor(theory.rho_jacobi, omega));

  LogScale iterations, errors;
  for (const auto& [omega, count] : predicted) iterations.take(count);
  bool all_limited = true, any_not_converged = false;
  for (const analysis::SweepRun& run : sweep) {
    iterations.take(run.iterations);
    if (run.max_error) errors.take(*run.max_error);
    if (run.ifail != 0) any_not_converged = true, all_limited = all_limited && run.ifail == 3;
  }
  const Rgb sor = style_of(solvers::Solver::kSor).colour;
  std::vector<LegendEntry> entries = {
      {"SOR's runs in the sweep: omega = 1.00, 1.05, ..., 1.95 and the optimal", sor, std::nullopt,
       Marker::kSquare}};
  if (any_not_converged)
    entries.push_back({all_limited
                           ? "a run that reached the limit of " +
                                 std::to_string(solvers::iteration_limit(grid.record.nodes())) +
                                 " iterations"
                           : std::string("a run that did not converge"),
                       kMarkGrey, std::nullopt, Marker::kSquare});
  entries.push_back({"predicted: the iterations for max |x - x*| to fall to " +
                         format::stopping_factor() + " at rho(omega)",
                     kInk, kPrediction, std::nullopt});
  entries.push_back({"the timed run's factor " + format::sor_factor() +
                         " and the optimal 2/(1 + sqrt(1 - rho_J^2))",
                     kMarkGrey, kLevel, std::nullopt});
  const std::string caption[] = {
      "The runs stop on the stopping test, ERRN below " + format::stopping_factor() +
          " times its first value; the",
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
               ? "optimal " + format::five_significant(omega)
               : format::digits(omega, std::chars_format::general, 3);
  };
  auto panel = [&](double top, const LogScale& scale, const char* y_words,
                   const std::function<std::optional<double>(const analysis::SweepRun&)>& value) {
    log_plot_area(canvas, top, kPlot, kFrom, kTo, 0.1, scale, "omega", y_words);
    for (double mark : marks) down(canvas, mark, kMarkGrey, kLevel);
    std::vector<PagePoint> converged, others;
    for (const analysis::SweepRun& run : sweep)
      if (const std::optional<double> v = value(run))
        if (const std::optional<double> y = scale.at(*v))
          (run.ifail == 0 ? converged : others).push_back(canvas.at(run.omega, *y));
    canvas.markers(others, Marker::kSquare, kMarkGrey, 3.5);
    canvas.markers(converged, Marker::kSquare, sor, 3.5);
  };
  panel(kTop, iterations, "iterations",
        [](const analysis::SweepRun& run) { return std::optional<double>(run.iterations); });
  log_line(
      canvas, iterations, predicted.size(), [&](std::size_t i) { return predicted[i].first; },
      [&](std::size_t i) { return predicted[i].second; }, kInk, kPrediction);
  const PagePoint lower = canvas.at(marks[0], iterations.high());
  const PagePoint higher = canvas.at(marks[1], iterations.high());
  canvas.page_window();
  pls.ptex(lower.x - 9, lower.y + 6, 0, -1, 1, mark_words(marks[0]).c_str());
  pls.ptex(higher.x + 9, higher.y + 6, 0, -1, 1, mark_words(marks[1]).c_str());
  panel(second, errors, "max |x - x*| at the stop",
        [](const analysis::SweepRun& run) { return run.max_error; });
  return finish_plots(canvas, heading, 22, entries, caption, below_plot);
}

}  // namespace pictures
