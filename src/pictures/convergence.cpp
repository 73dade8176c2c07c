// The convergence picture.
#include "pictures/convergence.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "format/numbers.h"
#include "pictures/plots.h"

namespace pictures {
namespace {

// What a run's line counts, its outcome and iterations: "Gauss-Seidel
// ERRN: converged, 1033 iterations", "... broken off after 48", "... limit
// of 6400 reached"; the conjugate gradient's iterations named its steps
// plus one.
std::string run_words(const record::RunRecord& run, int limit) {
  const std::string name = std::string(record::solver_name(run.solver)) + " ERRN: ";
  const std::string_view ended = record::outcome(run.solver, run.ifail);
  const std::string count = std::to_string(run.iterations);
  if (ended == "converged" && run.solver == solvers::Solver::kHestenesStiefel && run.iterations > 0)
    return name + "converged, " + format::counted(run.iterations, "iteration") + " (" +
           format::counted(run.iterations - 1, "step") + " plus one)";
  if (ended == "converged")
    return name + "converged, " + format::counted(run.iterations, "iteration");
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

// x*'s discretisation error from its rms to its max, a band across the
// plot under the lines, from `x0` to `x1`: where a run's true error enters
// it, iterating on buys nothing of the continuous problem's answer.
void discretisation_band(Canvas& canvas, const LogScale& scale, const analysis::Discretisation& d,
                         double x0, double x1) {
  const std::optional<double> low = scale.at(d.rms), high = scale.at(d.max);
  if (!low || !high) return;
  const std::uint8_t cell[1] = {0};
  const Rgb colour[1] = {kBandGrey};
  canvas.image(canvas.at(x0, *high), canvas.at(x1, *low), 1, 1, cell, colour);
}

// What each solver's error measure is, as caption lines.
const std::string kMeasureLines[] = {
    "ERRN: for Gauss-Seidel and SOR the largest change of a node in a sweep,",
    "for Hestenes-Stiefel the largest recursive residual |r|; rho: the theory's factor."};

}  // namespace

std::string convergence_svg(const analysis::AnalysedGrid& grid) {
  constexpr double kTop = 45, kPlot = 320;
  const record::GridRecord& record = grid.record;
  const std::string heading = "Convergence on the " + format::sides(record.nx, record.ny) + " grid";
  std::vector<LegendEntry> entries;
  for (const record::RunRecord& run : record.runs)
    entries.push_back({run_words(run, solvers::iteration_limit(record.nodes())),
                       style_of(run.solver).colour, kMeasured, style_of(run.solver).marker});
  std::size_t longest = 0;
  for (const std::vector<float>& history : record.histories)
    longest = std::max(longest, history.size());
  if (longest == 0) {
    // Nothing to draw: the picture says so, and how each run ended.
    const std::string nothing[] = {"No run made an iteration, so there is no history to draw:"};
    return said_instead(heading, nothing, entries);
  }
  entries.push_back(
      {"max |x - x*| at the run's end, on the same scale", kInk, std::nullopt, Marker::kStar});
  entries.push_back({"stopping level: " + format::stopping_factor() + " times the run's first ERRN",
                     kInk, kLevel, std::nullopt});
  if (std::ranges::any_of(grid.analysis.runs, [](const analysis::RunAnalysis& run) {
        return !run.true_error_history.empty();
      })) {
    entries.push_back(
        {"max |x - x*| of every iteration, from the run replayed", kInk, kTruth, std::nullopt});
    entries.push_back({"predicted for Gauss-Seidel and SOR: e1 * rho^(k-1), e1 the first max |x - x*|",
                       kInk, kPrediction, std::nullopt});
  }

  const std::optional<analysis::Discretisation>& discretisation = grid.analysis.discretisation;
  if (discretisation)
    entries.push_back({"x*'s discretisation error |x* - u|, rms to max: iterating below it buys "
                       "nothing",
                       kBandGrey, kBand, std::nullopt});
  LogScale scale;
  if (discretisation) scale.take(discretisation->rms), scale.take(discretisation->max);
  for (int s = 0; s < 3; ++s) {
    const std::vector<float>& history = record.histories[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    for (float e : history) scale.take(e);
    if (history.empty()) continue;
    scale.take(solvers::kConvergence * history.front());
    if (seen.max_error) scale.take(*seen.max_error);
    for (double e : seen.true_error_history) scale.take(e);
  }
  const double below_plot = kTop + kPlot;
  Canvas canvas(kPlotsWidth, plots_height(below_plot, entries.size() + std::size(kMeasureLines)));
  canvas.text_height(kText);
  const double last = static_cast<double>(longest) * 1.03 + 0.5;  // room for the last markers
  log_plot_area(canvas, kTop, kPlot, 0.5, last, whole_step(last, kPlotRight - kPlotLeft), scale,
                "iteration", "ERRN and max |x - x*|");
  if (discretisation) discretisation_band(canvas, scale, *discretisation, 0.5, last);
  auto iteration = [](std::size_t i) { return static_cast<double>(i + 1); };
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = record.runs[s];
    const std::vector<float>& history = record.histories[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const Rgb colour = style_of(run.solver).colour;
    const std::size_t n = history.size();
    solver_markers(canvas,
                   log_line(
                       canvas, scale, n, iteration, [&](std::size_t i) { return history[i]; },
                       colour, kMeasured),
                   run.solver);
    log_line(
        canvas, scale, seen.true_error_history.size(), iteration,
        [&](std::size_t i) { return seen.true_error_history[i]; }, colour, kTruth);
    // The conjugate gradient's q bounds the energy norm, not this one: its
    // own picture (spectrum.h) draws it there.
    if (run.solver != solvers::Solver::kHestenesStiefel)
      predicted_line(canvas, scale, seen.true_error_history, seen.predicted_factor, colour);
    if (n > 0) {
      const double stop = std::log10(solvers::kConvergence * history.front());
      if (std::isfinite(stop)) {
        const PagePoint level[2] = {canvas.at(1, stop),
                                    canvas.at(static_cast<double>(longest), stop)};
        canvas.line(level, colour, kLevel.width, kLevel.dash);
      }
    }
    // The true error where the history ends; a run without one has none to end.
    if (seen.max_error && n > 0)
      if (const std::optional<double> y = scale.at(*seen.max_error)) {
        const PagePoint star[1] = {canvas.at(static_cast<double>(n), *y)};
        canvas.markers(star, Marker::kStar, colour, 5);
      }
  }
  return finish_plots(canvas, heading, 28, entries, kMeasureLines, below_plot);
}

}  // namespace pictures
