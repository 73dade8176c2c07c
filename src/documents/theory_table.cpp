// Theory beside measurement on a grid's page.
#include "documents/theory_table.h"

#include <optional>

#include "documents/page_parts.h"
#include "format/numbers.h"

namespace documents {
namespace {

using analysis::AnalysedGrid;
using analysis::RunAnalysis;
using analysis::SweepRun;
using analysis::Theory;
using format::counted;
using format::five_significant;

// The text is taken as HTML and not escaped, since kNone is an entity that must reach the page
// intact.
std::string cell(const std::string& text) { return "<td>" + text; }
std::string name_cell(const std::string& text) { return "<td class=\"name\">" + text; }
constexpr const char* kNone = "&ndash;";

// Five decimals keep slow methods apart: 0.99871 and 0.99912 would both read 1.00 with two.
std::string factor(double value) { return format::digits(value, std::chars_format::fixed, 5); }
std::string error(std::optional<double> value) {
  return value ? format::digits(*value, std::chars_format::scientific, 2) : kNone;
}
std::string five_digits(std::optional<double> value) {
  return value ? five_significant(*value) : kNone;
}
std::string count(const std::optional<analysis::Reach>& reach) {
  return reach ? std::to_string(reach->iterations) : kNone;
}

// The iterations that the theory predicts for a solver's run, as the page
// shows them: the conjugate gradient's is a bound.
std::string predicted(const Theory& theory, solvers::Solver solver) {
  const analysis::PredictedIterations& p = theory.predicted_iterations;
  switch (solver) {
    case solvers::Solver::kGaussSeidel: return std::to_string(p.gauss_seidel);
    case solvers::Solver::kSor: return std::to_string(p.sor);
    case solvers::Solver::kHestenesStiefel:
      return "at most " + std::to_string(p.hestenes_stiefel) + " (a bound)";
  }
  // Each case above returns, so only a value that they do not name comes here.
  return kNone;
}

// The iterations the stopping test took, with the run's outcome when it
// did not converge; the conjugate gradient's are its steps plus one.
std::string taken(const record::RunRecord& run) {
  std::string count = std::to_string(run.iterations);
  // A count of 41 is explained as 40 steps plus one. At zero the subtraction would give minus one
  // step, so the bare count is shown.
  if (run.solver == solvers::Solver::kHestenesStiefel && run.iterations > 0)
    count += " (" + counted(run.iterations - 1, "step") + " plus one)";
  const char* ended = record::outcome(run.solver, run.ifail);
  return run.converged() ? count : count + " (" + ended + ")";
}

std::string theory_row(const std::string& name, double predicted_factor,
                       std::optional<double> observed, const std::string& predicted_count,
                       const std::string& measured, const std::string& stopping,
                       std::optional<double> max_error, std::optional<double> estimated) {
  // The eight cells follow the head row that theory_tables writes, column by column, so a column
  // added or moved there has to change here too.
  return "<tr class=\"theory\">" + name_cell(name) + cell(factor(predicted_factor)) +
         cell(observed ? factor(*observed) : kNone) + cell(predicted_count) + cell(measured) +
         cell(stopping) + cell(error(max_error)) + cell(error(estimated)) + "\n";
}

// A range of factors: one, or "low to high (tied)".
std::string factors(const std::optional<analysis::OmegaRange>& range) {
  if (!range) return kNone;
  // The two ends are compared exactly: a single factor has the same value at both and reads
  // "1.87", while ends of 1.86 and 1.88 read "1.86 to 1.88 (tied)".
  if (range->omega_low == range->omega_high) return format::digits(range->omega_low, std::chars_format::fixed, 2);
  return format::digits(range->omega_low, std::chars_format::fixed, 2) + " to " +
         format::digits(range->omega_high, std::chars_format::fixed, 2) + " (tied)";
}

// How k rho^(k-1) and rho^k bracket the count at the optimal factor.
std::string jordan_words(const Theory& theory, const std::optional<SweepRun>& optimal) {
  const int simple = theory.predicted_iterations.sor_optimal;
  const int jordan = theory.predicted_iterations.sor_optimal_jordan;
  std::string words =
      "<p class=\"about\">At the optimal factor SOR's iteration matrix has a Jordan block, so its "
      "error falls as (a + b k) rho^k, not as rho^k: the simple law rho^k needs " +
      std::to_string(simple) + " iterations to fall to " + format::stopping_factor() +
      ", the Jordan block's k rho^(k-1) " + std::to_string(jordan) + ".";
  // Without a run at the optimal factor, or when that run has no count for the true error's fall,
  // the paragraph ends after the two predictions.
  if (optimal && optimal->to_true_reduction) {
    const int measured = optimal->to_true_reduction->iterations;
    // Both ends count as between: with predictions of 50 and 70, a run of 70 iterations is between
    // them and one of 71 outside.
    const bool between = simple <= measured && measured <= jordan;
    words += " The run at that factor took " + std::to_string(measured) +
             (between ? ", between them." : ", outside them.");
  }
  return words + "</p>\n";
}

}  // namespace

std::string run_name(const AnalysedGrid& grid, int s) {
  const record::RunRecord& run = grid.record.runs[s];
  // Omega is read from the grid's theory, not from the run's record, and only SOR's name carries
  // it.
  std::string name = run.solver == solvers::Solver::kSor
                         ? "SOR, omega " + five_digits(grid.analysis.theory.omega)
                         : std::string(record::solver_name(run.solver));
  // The flag may be unknown. An unknown one is read as true here, so the suffix appears only where
  // the analysis has said false.
  if (!grid.analysis.runs[s].asymptotic.value_or(true)) name += " (pre-asymptotic)";
  return name;
}

std::string theory_tables(const AnalysedGrid& grid) {
  const Theory& theory = grid.analysis.theory;
  // May be empty. The optimal factor's row is written all the same, with the theory's figures in
  // place and dashes for the measured ones.
  const std::optional<SweepRun>& optimal = grid.analysis.omega_optimal_run;
  std::string html =
      "<h2>Theory beside measurement</h2>\n<p class=\"about\">Predicted: the factor by which "
      "the true error max |x - x*| falls each iteration at the method's asymptotic rate, from the "
      "model problem's spectrum, and the iterations for it to fall to " +
      format::stopping_factor() +
      " of its value at the start at that rate; for Hestenes-Stiefel the conjugate gradient's "
      "bound q = (sqrt(kappa) - 1)/(sqrt(kappa) + 1), which holds as 2 q^k for the energy norm "
      "of the error, and the steps that bound allows. Measured: the iterations the run, "
      "continued past its stop in its own arithmetic, took for the same fall (an iteration a "
      "sweep, or a step of the conjugate gradient). Observed: (e_n/e_(n-m))^(1/m) over the "
      "true errors e_1..e_n of the run replayed, m = max(1, n/4). The runs stop when their "
      "error measure ERRN falls to " +
      format::stopping_factor() +
      " of its first value, not the true error: the stopping test's count is another "
      "quantity, shown apart. A Gauss-Seidel or SOR run whose observed factor lies more than " +
      format::digits(analysis::kAsymptoticTolerance * 100, std::chars_format::fixed, 0) +
      " % from the theory's, or that took fewer than " +
      std::to_string(analysis::kAsymptoticIterations) +
      " iterations, is pre-asymptotic; a conjugate gradient's run, on a grid of fewer than " +
      std::to_string(analysis::kAsymptoticUnknowns) +
      " unknowns. Pre-asymptotic runs stay out of the scaling laws.</p>\n"
      "<table class=\"theory\">\n<tr><th class=\"name\">run<th>factor, predicted"
      "<th>factor, observed<th>iterations for the true error's fall, predicted"
      "<th>the same, measured<th>iterations the stopping test took"
      "<th>max |x - x*| at the stop<th>ERRN/(1 - rho) at the stop\n";
  for (int s = 0; s < 3; ++s) {
    // The record and the analysis hold their runs in the same order, so one index picks both
    // halves of a run.
    const record::RunRecord& run = grid.record.runs[s];
    const RunAnalysis& seen = grid.analysis.runs[s];
    html += theory_row(run_name(grid, s), seen.predicted_factor, seen.observed_factor,
                       predicted(theory, run.solver), count(seen.to_true_reduction), taken(run),
                       seen.max_error, seen.estimated_error);
    if (run.solver != solvers::Solver::kSor) continue;
    // SOR alone gets a second row, right below its own, for the optimal factor. Its prediction is
    // a range, say "50 to 70", from the simple law to the Jordan block's; its last cell is a dash,
    // as no estimate is passed.
    html += theory_row(
        "SOR, the optimal omega " + five_digits(theory.omega_optimal), theory.rho_sor_optimal,
        optimal ? optimal->observed_factor : std::nullopt,
        std::to_string(theory.predicted_iterations.sor_optimal) + " to " +
            std::to_string(theory.predicted_iterations.sor_optimal_jordan),
        optimal ? count(optimal->to_true_reduction) : kNone,
        optimal ? std::to_string(optimal->iterations) : kNone,
        optimal ? optimal->max_error : std::nullopt, std::nullopt);
  }
  html += kTableEnd + jordan_words(theory, optimal);

  // Indexed by the solver's enumerator, so this relies on the runs standing in the order of the
  // enumeration.
  const RunAnalysis& cg = grid.analysis.runs[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  // back() is undefined on an empty list, so both lists are tested before the two eigenvalue rows
  // read their last entries, those after the final step.
  const bool ritz = !cg.ritz_min.empty() && !cg.ritz_max.empty();
  auto row = [](const char* name, const std::string& theirs, const std::string& measured,
                const std::string& how) {
    // Four cells, to match the head row of the spectrum table below; the last is a name cell so
    // that its sentence is aligned left.
    return "<tr class=\"theory\">" + name_cell(name) + cell(theirs) + cell(measured) +
           name_cell(how) + "\n";
  };
  // Either range may be empty: factors() then gives a dash, and the rows below test it before they
  // read its iterations.
  const auto& best = grid.analysis.omega_best_measured;
  const auto& best_stop = grid.analysis.omega_best_stopping_test;
  html +=
      "<table class=\"spectrum\">\n<tr><th class=\"name\"><th>theory"
      "<th>measured<th class=\"name\">measured as\n";
  html += row("best SOR factor omega", five_digits(theory.omega_optimal), factors(best),
              "the sweep's factors (1.00 to 1.95, then by 0.01 around the best) at which the "
              "true error fell to " + format::stopping_factor() + " of its start in fewest iterations");
  // The theory's side is the simple law's count, the lower end of the range shown in the first
  // table, so a measured count somewhat above it agrees with the Jordan block's law.
  html += row("its iterations", std::to_string(theory.predicted_iterations.sor_optimal),
              best ? std::to_string(best->iterations) : kNone,
              "those iterations (the theory's: rho^k at the optimal factor)");
  // The theory's cell is a dash because its predictions are for the fall of the true error, while
  // this row ranks factors by the stopping test. The count joins the explanation only when there
  // is one.
  html += row("best SOR factor by the stopping test", kNone, factors(best_stop),
              "the factors of the sweep's converged runs of fewest iterations" +
                  (best_stop ? ", " + counted(best_stop->iterations, "iteration") : std::string()));
  // The number of steps is taken from the length of ritz_min, so the explanation reads sensibly
  // even when no Ritz values were recorded and the count is zero.
  html += row(
      "condition number kappa", five_digits(theory.kappa), five_digits(cg.kappa_estimate),
      "ritz_max/ritz_min after the conjugate gradient's " + counted(cg.ritz_min.size(), "step"));
  html += row("lambda_min", five_digits(theory.lambda_min),
              ritz ? five_digits(cg.ritz_min.back()) : kNone,
              "the least eigenvalue of the Lanczos matrix T_k of those steps");
  html += row("lambda_max", five_digits(theory.lambda_max),
              ritz ? five_digits(cg.ritz_max.back()) : kNone, "its largest");
  // There are three states: no value gives a dash, true "held" and false "broken". The outer test
  // asks only whether a value is there, so the inner one must dereference it; without that a false
  // would read "held".
  html += row("energy bound 2 q^k ||e_0||_A", kNone,
              cg.energy_bound_holds ? (*cg.energy_bound_holds ? "held" : "broken") : kNone,
              "checked at each of the conjugate gradient's steps");
  return html + kTableEnd;
}

}  // namespace documents
