// A grid's page: its table, its theory beside its measurement, its cost at
// equal accuracy, and its pictures.
#include "documents/grid_page.h"

#include <algorithm>
#include <optional>

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "documents/page_parts.h"
#include "documents/why_slow.h"
#include "format/numbers.h"

namespace documents {
namespace {

using analysis::AnalysedGrid;
using analysis::RunAnalysis;
using analysis::SweepRun;
using analysis::Theory;
using format::counted;
using format::five_significant;
using format::three_significant;

std::string cell(const std::string& text) { return "<td>" + text + "</td>"; }
std::string name_cell(const std::string& text) { return "<td class=\"name\">" + text + "</td>"; }
constexpr const char* kNone = "&ndash;";

std::string factor(double value) { return format::digits(value, std::chars_format::fixed, 5); }
std::string error(std::optional<double> value) {
  return value ? format::digits(*value, std::chars_format::scientific, 2) : kNone;
}
std::string five_digits(std::optional<double> value) {
  return value ? five_significant(*value) : kNone;
}

// The iterations that the theory predicts for a solver's run.
int predicted_iterations(const Theory& theory, solvers::Solver solver) {
  const analysis::PredictedIterations& p = theory.predicted_iterations;
  switch (solver) {
    case solvers::Solver::kGaussSeidel: return p.gauss_seidel;
    case solvers::Solver::kSor: return p.sor;
    case solvers::Solver::kHestenesStiefel: return p.hestenes_stiefel;
  }
  return 0;
}

// A row of the theory table: a run's name, its predicted and observed
// factors, its predicted iterations and those it took, and its true error
// at the stop.
std::string theory_row(const std::string& name, double predicted, std::optional<double> observed,
                       int predicted_iterations, const std::string& taken,
                       std::optional<double> max_error) {
  return "<tr class=\"theory\">" + name_cell(name) + cell(factor(predicted)) +
         cell(observed ? factor(*observed) : kNone) + cell(std::to_string(predicted_iterations)) +
         cell(taken) + cell(error(max_error)) + "</tr>\n";
}

// The iterations a run took, with its outcome when it did not converge.
std::string taken(int iterations, const char* ended) {
  const std::string count = std::to_string(iterations);
  return std::string_view(ended) == "converged" ? count : count + " (" + ended + ")";
}

// What the theory predicts beside what the runs did: each run's factor and
// iterations, SOR at the optimal factor (the sweep's run), the best factor
// the sweep found and the condition number the conjugate gradient saw.
std::string theory_tables(const AnalysedGrid& grid) {
  const Theory& theory = grid.analysis.theory;
  const std::vector<SweepRun>& sweep = grid.analysis.omega_sweep;
  const auto at_optimal =
      std::ranges::find(sweep, static_cast<float>(theory.omega_optimal), &SweepRun::omega);
  std::string html =
      "<h2>Theory beside measurement</h2>\n<p class=\"about\">Predicted: the factor by which "
      "the true error max |x - x*| falls each iteration at the method's asymptotic rate, from the "
      "model problem's spectrum, and the iterations for it to fall to " +
      format::stopping_factor() +
      " of its first value "
      "at that rate; for Hestenes-Stiefel the conjugate gradient's bound q = (sqrt(kappa) - "
      "1)/(sqrt(kappa) + 1) and the iterations that bound allows. Observed: (e_n/e_(n-m))^(1/m) "
      "over the true errors e_1..e_n of the run replayed, m = max(1, n/4). The runs stop when "
      "their error measure ERRN falls to " +
      format::stopping_factor() +
      " of its first value, not the true error, so the "
      "iterations they take are not the predicted ones.</p>\n"
      "<table class=\"theory\">\n<tr><th class=\"name\">run</th><th>factor, predicted</th>"
      "<th>factor, observed</th><th>iterations, predicted</th><th>iterations taken</th>"
      "<th>max |x - x*| at the stop</th></tr>\n";
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const RunAnalysis& seen = grid.analysis.runs[s];
    const std::string name = run.solver == solvers::Solver::kSor
                                 ? "SOR, omega " + five_digits(theory.omega)
                                 : std::string(record::solver_name(run.solver));
    html += theory_row(
        name, seen.predicted_factor, seen.observed_factor, predicted_iterations(theory, run.solver),
        taken(static_cast<int>(run.iterations), record::outcome(run.solver, run.ifail)),
        seen.max_error);
    if (run.solver != solvers::Solver::kSor) continue;
    const bool swept = at_optimal != sweep.end();
    html +=
        theory_row("SOR, the optimal omega " + five_digits(theory.omega_optimal) + ", in the sweep",
                   theory.rho_sor_optimal, std::nullopt, theory.predicted_iterations.sor_optimal,
                   swept ? taken(at_optimal->iterations,
                                 record::outcome(solvers::Solver::kSor, at_optimal->ifail))
                         : kNone,
                   swept ? at_optimal->max_error : std::nullopt);
  }
  html += kTableEnd;

  const SweepRun* best = analysis::best_run(sweep);
  const RunAnalysis& cg = grid.analysis.runs[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  const bool ritz = !cg.ritz_min.empty() && !cg.ritz_max.empty();
  auto row = [](const char* name, const std::string& theirs, const std::string& measured,
                const std::string& how) {
    return "<tr class=\"theory\">" + name_cell(name) + cell(theirs) + cell(measured) +
           name_cell(how) + "</tr>\n";
  };
  html +=
      "<table class=\"spectrum\">\n<tr><th class=\"name\"></th><th>theory</th>"
      "<th>measured</th><th class=\"name\">measured as</th></tr>\n";
  html += row("best SOR factor omega", five_digits(theory.omega_optimal),
              best ? five_digits(best->omega) : kNone,
              "the factor of the sweep's converged run of fewest iterations");
  html += row("its iterations", std::to_string(theory.predicted_iterations.sor_optimal),
              best ? std::to_string(best->iterations) : kNone,
              "that run's iterations (the theory's at the optimal factor)");
  html += row(
      "condition number kappa", five_digits(theory.kappa), five_digits(cg.kappa_estimate),
      "ritz_max/ritz_min after the conjugate gradient's " + counted(cg.ritz_min.size(), "step"));
  html += row("lambda_min", five_digits(theory.lambda_min),
              ritz ? five_digits(cg.ritz_min.back()) : kNone,
              "the least eigenvalue of the Lanczos matrix T_k of those steps");
  html += row("lambda_max", five_digits(theory.lambda_max),
              ritz ? five_digits(cg.ritz_max.back()) : kNone, "its largest");
  return html + kTableEnd;
}

// The cost of each run to reach each true error, and the converged runs
// ranked by their time to the finest level that all of them reached,
// beside the direct solve's.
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
      "different true errors. Here each run's cost to reach a true error max |x - x*|: its "
      "first iteration k at or below it, and its time up to that iteration, the run's time "
      "times k/n.</p>\n<table class=\"reach\">\n<tr><th class=\"name\">solver</th>"
      "<th class=\"name\">outcome</th>";
  for (std::size_t at = 0; at < std::size(analysis::kAccuracyNames); ++at)
    html += "<th" + std::string(level_class(at)) + ">" + analysis::kAccuracyNames[at] + "</th>";
  html += "</tr>\n";
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const char* ended = record::outcome(run.solver, run.ifail);
    html += "<tr class=\"reach\">" + name_cell(record::solver_name(run.solver)) +
            "<td class=\"name outcome " + outcome_class(ended) + "\">" + ended + "</td>";
    for (std::size_t at = 0; at < std::size(analysis::kAccuracyNames); ++at) {
      const std::optional<analysis::Reach>& reach = grid.analysis.runs[s].to_reach[at];
      html += "<td" + std::string(level_class(at)) + ">" +
              (reach ? std::to_string(reach->iterations) + " iterations, " +
                           three_significant(reach->seconds * 1000) + " ms"
                     : "not reached") +
              "</td>";
    }
    html += "</tr>\n";
  }
  html += kTableEnd;

  if (level) {
    std::vector<int> ranked;
    for (int s = 0; s < 3; ++s)
      if (grid.record.runs[s].converged()) ranked.push_back(s);
    std::ranges::stable_sort(
        ranked, {}, [&](int s) { return grid.analysis.runs[s].to_reach[*level]->seconds; });
    html += "<p>Ranked by their time to " + std::string(analysis::kAccuracyNames[*level]) +
            ", the finest level that every converged run reached:</p>\n<ol class=\"ranking\">\n";
    for (int s : ranked) {
      const analysis::Reach& reach = *grid.analysis.runs[s].to_reach[*level];
      html += "<li>" + std::string(record::solver_name(grid.record.runs[s].solver)) + ": " +
              three_significant(reach.seconds * 1000) + " ms, " +
              counted(reach.iterations, "iteration") + "</li>\n";
    }
    html += "</ol>\n";
  } else {
    std::vector<std::string> short_of;
    for (int s = 0; s < 3; ++s) {
      const record::RunRecord& run = grid.record.runs[s];
      const RunAnalysis& seen = grid.analysis.runs[s];
      if (!run.converged() || seen.to_reach[0]) continue;
      short_of.push_back(std::string(record::solver_name(run.solver)) +
                         (seen.replay_matches.value_or(false)
                              ? " stopped at " + error(seen.max_error)
                              : std::string(" has no true errors: its replay did not match")));
    }
    html += "<p class=\"ranking\">Not ranked: ";
    if (short_of.empty()) {
      html += "no run converged.";
    } else {
      html += "no level from 1e-1 to 1e-4 was reached by every converged run (";
      for (std::size_t i = 0; i < short_of.size(); ++i) html += (i > 0 ? ", " : "") + short_of[i];
      html += ").";
    }
    html += "</p>\n";
  }
  return html + "<p class=\"direct\">The direct solve (LAPACK's dgbsv): exact, in " +
         three_significant(grid.analysis.exact_seconds * 1000) + " ms.</p>\n";
}

}  // namespace

std::string grid_page(const record::SessionFacts& facts, const AnalysedGrid& grid,
                      const std::set<std::string>& missing) {
  const GridSummary summary = analysis::summary_of(grid);
  const std::string sides = format::sides(summary.nx, summary.ny);
  std::string html = page_start(
      "VARNO: the " + sides + " grid, grid " + std::to_string(summary.number) + " of its session",
      facts);
  html += "<p><a href=\"" + std::string(report_file(Content::kPage).pattern) +
          "\">Every grid of the session</a></p>\n";
  html += table_start() + grid_rows(summary, false) + kTableEnd + theory_tables(grid) +
          equal_accuracy(grid) + why_they_slow_down(grid) + "<div class=\"pictures\">\n";
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(summary))
      html += image(file, summary, " on the " + sides + " grid", missing);
  return html + "</div>\n" + kPageEnd;
}

}  // namespace documents
