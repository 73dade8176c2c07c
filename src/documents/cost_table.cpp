// Cost at equal accuracy on a grid's page.
#include "documents/cost_table.h"

#include <algorithm>
#include <optional>

#include "analysis/timing.h"
#include "documents/page_parts.h"
#include "documents/theory_table.h"
#include "format/numbers.h"

namespace documents {
namespace {

using analysis::AnalysedGrid;
using analysis::Reach;
using format::counted;
using format::three_significant;

std::string name_cell(const std::string& text) { return "<td class=\"name\">" + text; }

std::string milliseconds(double seconds) { return three_significant(seconds * 1000) + " ms"; }

// A run's unit of count: a sweep is an iteration, the conjugate gradient's
// is a step (its screen counts one more).
std::string unit(const record::RunRecord& run) {
  return run.solver == solvers::Solver::kHestenesStiefel ? "step" : "iteration";
}

// A run's spread at a count of iterations: its timing's scaled to them.
std::optional<analysis::Timing> spread(const AnalysedGrid& grid, int s, const Reach& reach) {
  const std::optional<analysis::Timing>& timing = grid.analysis.runs[s].timing;
  const std::size_t iterations = grid.record.runs[s].iterations;
  if (!timing || iterations == 0) return std::nullopt;
  const double share = reach.iterations / static_cast<double>(iterations);
  return analysis::Timing{timing->median * share, timing->min * share, timing->max * share,
                          timing->repeats};
}

// Why a run has no count at a level.
std::string unreached(const analysis::RunAnalysis& seen) {
  if (seen.continued.true_error.empty()) return "no true errors";
  return std::string("not reached: the run ") +
         analysis::continued_end_name(seen.continued.end) + " at " +
         format::digits(seen.continued.true_error.back(), std::chars_format::scientific, 2);
}

// The runs that reached `level`, fastest first, ties (overlapping spreads)
// said so.
std::string ranking(const AnalysedGrid& grid, std::size_t level) {
  std::vector<int> ranked;
  for (int s = 0; s < 3; ++s)
    if (grid.analysis.runs[s].to_reach[level]) ranked.push_back(s);
  if (ranked.size() < 2) return "";
  std::ranges::stable_sort(
      ranked, {}, [&](int s) { return grid.analysis.runs[s].to_reach[level]->seconds; });
  std::string html = "<li>" + std::string(analysis::kAccuracyNames[level]) + ": ";
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const int s = ranked[i];
    const Reach& reach = *grid.analysis.runs[s].to_reach[level];
    if (i > 0) {
      const auto mine = spread(grid, s, reach);
      const auto before = spread(grid, ranked[i - 1], *grid.analysis.runs[ranked[i - 1]].to_reach[level]);
      html += mine && before && analysis::tied(*mine, *before) ? " tied with " : ", then ";
    }
    html += std::string(record::solver_name(grid.record.runs[s].solver)) + " " +
            milliseconds(reach.seconds) + " (" + counted(reach.iterations, unit(grid.record.runs[s])) +
            ")";
  }
  return html + "\n";
}

}  // namespace

std::string equal_accuracy(const AnalysedGrid& grid) {
  std::string html = "<h2>Cost at equal accuracy</h2>\n";
  if (!grid.exact_known())
    return html +
           "<p class=\"about\">The grid has no exact solution, so no true errors to "
           "compare the runs at.</p>\n";
  const std::optional<std::size_t> level = analysis::equal_accuracy_level(grid);
  auto level_class = [&](std::size_t at) { return level == at ? " class=\"level\"" : ""; };
  html +=
      "<p class=\"about\">Each run stops on its own error measure, so the runs above end at "
      "different true errors. Here each run is continued past its stop, off the screen and in "
      "its own arithmetic, until its true error max |x - x*| is at or below 1e-4 and "
      "below " + format::stopping_factor() +
      " of its start, or stops falling (" + std::to_string(analysis::kStallWindow) +
      " iterations in a row without falling below " +
      format::digits(analysis::kStallFall, std::chars_format::fixed, 2) +
      " of the error at its last fall), for at most twice the solvers' iteration limit. Each "
      "cell: its first iteration k at or below the level (a sweep, or a step of the conjugate "
      "gradient; * past the timed run's stop), and its time, the run's median time per "
      "iteration, timed alone, times k.</p>\n<table class=\"reach\">\n"
      "<tr><th class=\"name\">solver<th class=\"name\">outcome";
  for (std::size_t at = 0; at < std::size(analysis::kAccuracyNames); ++at)
    html += "<th" + std::string(level_class(at)) + ">" + analysis::kAccuracyNames[at];
  html += "\n";
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const char* ended = record::outcome(run.solver, run.ifail);
    html += "<tr class=\"reach\">" + name_cell(run_name(grid, s)) +
            "<td class=\"name outcome " + outcome_class(ended) + "\">" + ended;
    for (std::size_t at = 0; at < std::size(analysis::kAccuracyNames); ++at) {
      const std::optional<Reach>& reach = seen.to_reach[at];
      html += "<td" + std::string(level_class(at)) + ">" +
              (reach ? std::to_string(reach->iterations) + (reach->beyond_stop ? "*" : "") + " " +
                           unit(run) + "s, " + milliseconds(reach->seconds)
                     : unreached(seen));
    }
    html += "\n";
  }
  html += kTableEnd;

  std::string ranked;
  for (std::size_t at = 0; at < std::size(analysis::kAccuracyNames); ++at)
    ranked += ranking(grid, at);
  html += ranked.empty() ? "<p class=\"ranking\">Not ranked: fewer than two runs reached any level.</p>\n"
                         : "<p>Ranked at each level by their time to it (times whose spreads "
                           "overlap are tied):</p>\n<ul class=\"ranking\">\n" + ranked + "</ul>\n";
  html += "<p class=\"direct\">The direct solves, exact, each the median of " +
          std::to_string(analysis::kTimingRepeats) + " timings alone:</p>\n<ul class=\"direct\">\n";
  for (std::size_t d = 0; d < grid.analysis.direct.size(); ++d) {
    const analysis::DirectSolve& solve = grid.analysis.direct[d];
    html += "<li>" + std::string(solve.method) + ": " + milliseconds(solve.seconds) +
            ", residual " + format::digits(solve.residual, std::chars_format::scientific, 1) +
            (d == grid.analysis.exact_best ? " (x*)" : "") + "\n";
  }
  return html + "</ul>\n";
}

}  // namespace documents
