// The report's pages.
#include "report/page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "report/contents.h"
#include "report/numbers.h"

namespace report {
namespace {

// Builds the index page and a grid's page as HTML strings from the runs' records. index_page and
// grid_page both start with page_start, fill the table through table_start and grid_rows, and
// place pictures through image; a grid's page adds theory_tables and equal_accuracy. kFigures
// drives the table's columns: the head row, the cells and the marking of the best loop over it, so
// they stay in one order. The helpers keep no state, and their fragments join as ready HTML, with
// html_text applied where the session's facts come in.
constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 1em; color: #222; }
h1 { font-size: 1.5em; }
p.facts { color: #444; }
dl.key { display: grid; grid-template-columns: max-content auto; gap: 0.2em 1em; }
dl.key dt { font-weight: bold; }
dl.key dd { margin: 0; }
table { border-collapse: collapse; margin-bottom: 1em; }
th, td { padding: 0.3em 0.8em; text-align: right; border-bottom: 1px solid #ddd; }
th { background: #f0f0f0; }
td.name, th.name { text-align: left; }
tr.grid td { border-top: 2px solid #888; font-weight: bold; text-align: left; }
td.best { background: #d8f0d0; font-weight: bold; }
.break { background: #fbd3a8; }
.limit { background: #f8eb9c; }
.singular, .input-error, .unknown { background: #f2b8b8; }
div.pictures { display: flex; flex-wrap: wrap; align-items: flex-start; }
figure { margin: 0; box-sizing: border-box; padding: 0.3em; }
figure.half { width: 50%; }
figure.whole { width: 100%; }
figure img { width: 100%; height: auto; }
figure.missing { border: 2px dashed #c00; color: #c00; }
h2 { font-size: 1.2em; margin-top: 1.5em; }
p.about { color: #444; max-width: 60em; }
th.level, td.level { background: #e4eefa; }
)";

// The words of the outcomes, as the grid files name them.
struct OutcomeWords {
  const char* outcome;
  const char* meaning;
};
// Listed in the key in this order. A new outcome also needs a rule in kStyle, under the name
// outcome_class makes of it, if its cell is to be coloured; "converged" has none and stays plain.
constexpr OutcomeWords kOutcomes[] = {
    {"converged", "the error measure fell below 5.0E-4 times its first value"},
    {"break", "a key broke the run off"},
    {"limit", "the iteration limit, NX times NY iterations, came first"},
    {"singular",
     "a diagonal below 1.0E-20 (Gauss-Seidel, SOR), or p.Ap below it (Hestenes-Stiefel)"},
    {"input error", "Hestenes-Stiefel refused the grid's sizes"},
};

// The class of an outcome's cell: its name, a word.
std::string outcome_class(const char* outcome) {
  // "input error" becomes "input-error", the name kStyle uses: a space inside a class attribute
  // would make two classes of it.
  std::string name = outcome;
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

// One figure of a run: its heading, its value (none when it has none), how
// it is written, and whether it is ranked (lower is better).
struct Figure {
  const char* heading;
  // None puts a dash in the run's cell and keeps the run out of the ranking.
  std::function<std::optional<double>(const RunRecord&)> value;
  // Marking compares these written forms, not the values, so the precision chosen here also
  // decides which runs count as equal.
  std::function<std::string(double)> shown;
  bool ranked;
};

// Adding a row adds a column to the table on both kinds of page, with no other code to change.
// Seconds are kept in the records and turned into milliseconds here: 0.0123 s is ranked and
// written as 12.3.
const Figure kFigures[] = {
    {"iterations", [](const RunRecord& r) { return finite(static_cast<double>(r.iterations)); },
     [](double v) { return digits(v, std::chars_format::fixed, 0); }, true},
    {"error reduction", [](const RunRecord& r) { return finite(r.reduction); },
     [](double v) { return digits(v, std::chars_format::scientific, 1); }, false},
    {"time, ms", [](const RunRecord& r) { return finite(r.seconds * 1000); }, three_significant,
     true},
    {"CPU s, as on the screen", [](const RunRecord& r) { return finite(r.seconds_shown); },
     [](double v) { return digits(v, std::chars_format::fixed, 3); }, false},
    {"max |x - x*|",
     [](const RunRecord& r) { return r.max_error ? finite(*r.max_error) : std::nullopt; },
     [](double v) { return digits(v, std::chars_format::scientific, 2); }, true},
};
// Two columns for solver and outcome and one for each figure, 7 in all: the row that names a grid
// spans them.
constexpr int kColumns = 2 + std::size(kFigures);

// The shown value of the best figure among the grid's converged runs; none
// when fewer than two of them have one, so that nothing is ranked alone.
std::optional<std::string> best_shown(const Figure& figure, const GridSummary& grid) {
  std::optional<double> best;
  int rivals = 0;
  for (const RunRecord& run : grid.runs) {
    const std::optional<double> value = figure.value(run);
    // A run broken off early has few iterations and little time, and would win both columns if it
    // were not left out here.
    if (!run.converged() || !value) continue;
    ++rivals;
    if (!best || *value < *best) best = value;
  }
  // This also guards the dereference below: with no rival at all, `best` is still empty.
  if (rivals < 2) return std::nullopt;
  // Returned as written, so that near ties share the mark: times of 12.31 and 12.34 ms both read
  // 12.3, and both cells are marked.
  return figure.shown(*best);
}

// How the page shows a picture: its words for a reader who cannot see it,
// and whether it takes half the page's width or the whole.
struct Look {
  const char* alt;
  bool half;
};

std::optional<Look> look_of(Content content) {
  // The switch has no default, so a compiler that checks enumerations can point out a new Content
  // value that has no look yet. Data files and pages fall through to none.
  switch (content) {
    case Content::kConvergence:
      return Look{"convergence", true};
    case Content::kMap:
      return Look{"the solution", true};
    case Content::kErrors:
      return Look{"the errors", false};
    case Content::kWork:
      return Look{"true errors against time", true};
    case Content::kOmega:
      return Look{"SOR's factor sweep", true};
    case Content::kSpectrum:
      return Look{"the Ritz values", true};
    case Content::kScaling:
      return Look{"iterations, seconds and errors against unknowns", false};
    case Content::kGridData:
    case Content::kHistory:
    case Content::kGridPage:
    case Content::kSessionData:
    case Content::kPage:
      break;
  }
  return std::nullopt;
}

// The picture of `file` for `grid`, linked to itself, its alt text ending
// in `about`; named alone when it is missing; empty when the file is no
// picture the page shows.
std::string image(const ReportFile& file, const GridSummary& grid, const std::string& about,
                  const std::set<std::string>& missing) {
  const std::optional<Look> look = look_of(file.content);
  // Callers may therefore pass files that are no pictures: they add nothing to the page.
  if (!look) return "";
  const std::string name = file.name(grid);
  const std::string width = look->half ? "half" : "whole";
  // `missing` holds names as file.name gives them for this grid, so the lookup has to use the same
  // name as the link would.
  if (missing.contains(name))
    return "<figure class=\"" + width + " missing\">" + name +
           " could not be written: the session's standard error says why.</figure>\n";
  return "<figure class=\"" + width + "\"><a href=\"" + name + "\"><img src=\"" + name +
         "\" alt=\"" + look->alt + about + "\"></a></figure>\n";
}

// Text from outside the program, as valid UTF-8 with HTML's own characters
// escaped.
std::string html_text(const std::string& text) {
  // Going byte by byte is sound in UTF-8: the bytes of a longer character are all 0x80 or above
  // and cannot equal one of the four tested here. An apostrophe passes unchanged, so the result
  // belongs in text or in double-quoted attributes.
  std::string html;
  for (char c : valid_utf8(text)) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
  return html;
}

// The key to the pages' words and marks.
std::string key() {
  std::string html =
      "<dl class=\"key\">\n"
      "<dt>x*</dt><dd>the exact solution of the grid's equations: the same band system solved "
      "directly in double precision (LAPACK's dgbsv), so that |x - x*| is the solver's own "
      "error, not the discretisation's</dd>\n"
      "<dt>error measure ERRN</dt><dd>Gauss-Seidel and SOR: the largest change of a node in a "
      "sweep; Hestenes-Stiefel: the largest residual |A*x - B|</dd>\n"
      "<dt>error reduction</dt><dd>ERRN/ERR0, the run's last error measure over its first, as "
      "the screen shows it: every converged run ends just below 5.0E-4</dd>\n"
      "<dt>time, ms</dt><dd>the run's time by the monotonic clock, to three significant "
      "digits; beside it the screen's own CPU seconds</dd>\n"
      "<dt>outcome</dt><dd>";
  for (const OutcomeWords& words : kOutcomes) {
    // The address tells the first entry from the rest, so the loop must bind by reference; a copy
    // would have an address of its own and the list would open with a semicolon.
    if (&words != kOutcomes) html += "; ";
    html += "<span class=\"" + outcome_class(words.outcome) + "\">" + words.outcome +
            "</span>: " + words.meaning;
  }
  return html +
         " (IFAIL's codes differ by solver: the outcome names them alike)</dd>\n"
         "<dt>marked</dt><dd>the best of a column within a grid, among the runs that "
         "converged; equal shown figures are marked alike</dd>\n</dl>\n";
}

// A page's head with `title`, its heading, the session's facts and the key.
std::string page_start(const std::string& title, const SessionFacts& facts) {
  // `title` goes in twice as it stands, so it must hold none of HTML's own characters; the
  // session's facts are escaped one by one.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         title + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title +
         "</h1>\n<p class=\"facts\">varno " + html_text(facts.version) + ", started " +
         html_text(facts.started) + ", on " + html_text(facts.processor) + "; built by " +
         html_text(facts.compiler) + ", " + html_text(facts.build_type) + ": " +
         html_text(facts.flags) + "</p>\n" + key();
}

// The table's head row.
std::string table_start() {
  // Seven heads: these two and one for each figure, in the order in which grid_rows writes its
  // cells.
  std::string html = "<table>\n<tr><th class=\"name\">solver</th><th class=\"name\">outcome</th>";
  for (const Figure& figure : kFigures) html += "<th>" + std::string(figure.heading) + "</th>";
  return html + "</tr>\n";
}
constexpr const char* kTableEnd = "</table>\n";
constexpr const char* kPageEnd = "</body>\n</html>\n";

// A grid's rows of the table, the first naming the grid, linked to the
// grid's page when `linked`.
std::string grid_rows(const GridSummary& grid, bool linked) {
  std::string name = std::to_string(grid.number) + ": " + grid.sides() + " grid";
  // The index links to the grid's page; on that page itself the name stays plain, since the link
  // would lead back to where the reader is.
  if (linked)
    name = "<a href=\"" + report_file(Content::kGridPage).name(grid) + "\">" + name + "</a>";
  std::string html = "<tr class=\"grid\"><td colspan=\"" + std::to_string(kColumns) + "\">" +
                     name + ", " + std::to_string(grid.nodes()) + " nodes, " +
                     std::to_string(grid.unknowns()) + " unknowns</td></tr>\n";
  // Found before the rows are written, because each row is compared with the best of the whole
  // grid. A column that is not ranked keeps an empty entry.
  std::optional<std::string> best[std::size(kFigures)];
  for (std::size_t f = 0; f < std::size(kFigures); ++f)
    if (kFigures[f].ranked) best[f] = best_shown(kFigures[f], grid);
  for (const RunRecord& run : grid.runs) {
    const char* ended = outcome(run.solver, run.ifail);
    html += "<tr><td class=\"name\">" + std::string(solver_name(run.solver)) +
            "</td><td class=\"name outcome " + outcome_class(ended) + "\">" + ended + "</td>";
    for (std::size_t f = 0; f < std::size(kFigures); ++f) {
      const std::optional<double> value = kFigures[f].value(run);
      const std::string shown = value ? kFigures[f].shown(*value) : "&ndash;";
      // An empty optional equals no string, so unranked columns and those with fewer than two
      // rivals are left unmarked. The test for convergence is still needed: a run that hit the
      // limit may show the same text as the best.
      const bool marked = run.converged() && best[f] == shown;
      html += (marked ? "<td class=\"best\">" : "<td>") + shown + "</td>";
    }
    html += "</tr>\n";
  }
  return html;
}

// ---------------------------------------------- theory beside measurement

std::string cell(const std::string& text) { return "<td>" + text + "</td>"; }
// Like cell, it takes ready HTML and escapes nothing, which lets kNone reach the browser as an
// entity.
std::string name_cell(const std::string& text) { return "<td class=\"name\">" + text + "</td>"; }
constexpr const char* kNone = "&ndash;";

// Five decimals, because factors near 1 would otherwise look alike: 0.99923 and 0.99961 both read
// 1.00 with two.
std::string factor(double value) { return digits(value, std::chars_format::fixed, 5); }
std::string error(std::optional<double> value) {
  return value ? digits(*value, std::chars_format::scientific, 2) : kNone;
}
std::string five_digits(std::optional<double> value) {
  return value ? five_significant(*value) : kNone;
}

// The iterations that the theory predicts for a solver's run.
int predicted_iterations(const Theory& theory, solvers::Solver solver) {
  const PredictedIterations& p = theory.predicted_iterations;
  switch (solver) {
    case solvers::Solver::kGaussSeidel:
      return p.gauss_seidel;
    case solvers::Solver::kSor:
      return p.sor;
    case solvers::Solver::kHestenesStiefel:
      return p.hestenes_stiefel;
  }
  // Reached only for a value outside the enumeration, as the switch returns for each of its three
  // solvers.
  return 0;
}

// A row of the theory table: a run's name, its predicted and observed
// factors, its predicted iterations and those it took, and its true error
// at the stop.
std::string theory_row(const std::string& name, double predicted, std::optional<double> observed,
                       int predicted_iterations, const std::string& taken,
                       std::optional<double> max_error) {
  // The six cells follow the head row of the first table in theory_tables; a change of order has
  // to be made in both.
  return "<tr class=\"theory\">" + name_cell(name) + cell(factor(predicted)) +
         cell(observed ? factor(*observed) : kNone) + cell(std::to_string(predicted_iterations)) +
         cell(taken) + cell(error(max_error)) + "</tr>\n";
}

// The iterations a run took, with its outcome when it did not converge.
std::string taken(int iterations, const char* ended) {
  const std::string count = std::to_string(iterations);
  // The view makes this a comparison of characters; two plain pointers would be compared by
  // address. So 1033 iterations of a converged run read "1033", and 48 of a broken one "48
  // (break)".
  return std::string_view(ended) == "converged" ? count : count + " (" + ended + ")";
}

// What the theory predicts beside what the runs did: each run's factor and
// iterations, SOR at the optimal factor (the sweep's run), the best factor
// the sweep found and the condition number the conjugate gradient saw.
std::string theory_tables(const GridRecord& grid) {
  const Theory& theory = grid.analysis.theory;
  const std::vector<SweepRun>& sweep = grid.analysis.omega_sweep;
  // The sweep stores its factors as float, so the optimal one is narrowed in the same way before
  // the search. As a double, 1.9 would not match the stored float, which is about 1.89999998.
  const auto at_optimal = std::ranges::find(sweep, static_cast<float>(theory.omega_optimal),
                                            &SweepRun::omega);
  std::string html =
      "<h2>Theory beside measurement</h2>\n<p class=\"about\">Predicted: the factor by which "
      "the true error max |x - x*| falls each iteration at the method's asymptotic rate, from the "
      "model problem's spectrum, and the iterations for it to fall to 5.0E-4 of its first value "
      "at that rate; for Hestenes-Stiefel the conjugate gradient's bound q = (sqrt(kappa) - "
      "1)/(sqrt(kappa) + 1) and the iterations that bound allows. Observed: (e_n/e_(n-m))^(1/m) "
      "over the true errors e_1..e_n of the run replayed, m = max(1, n/4). The runs stop when "
      "their error measure ERRN falls to 5.0E-4 of its first value, not the true error, so the "
      "iterations they take are not the predicted ones.</p>\n"
      "<table class=\"theory\">\n<tr><th class=\"name\">run</th><th>factor, predicted</th>"
      "<th>factor, observed</th><th>iterations, predicted</th><th>iterations taken</th>"
      "<th>max |x - x*| at the stop</th></tr>\n";
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    // The records and the analysis are parallel: index s means the same solver in both, and is
    // that solver's value in the enumeration.
    const RunAnalysis& seen = grid.analysis.runs[s];
    const std::string name = run.solver == solvers::Solver::kSor
                                 ? "SOR, omega " + five_digits(theory.omega)
                                 : std::string(solver_name(run.solver));
    html += theory_row(name, seen.predicted_factor, seen.observed_factor,
                       predicted_iterations(theory, run.solver),
                       taken(static_cast<int>(run.iterations), outcome(run.solver, run.ifail)),
                       run.max_error);
    // SOR alone gets a second row, directly below its timed run, so that the two factors can be
    // compared.
    if (run.solver != solvers::Solver::kSor) continue;
    // False when the sweep is empty or lacks the optimal factor; the row then keeps its
    // predictions and shows dashes for what was measured. The observed factor is a dash either
    // way, since a SweepRun holds no error of each iteration to derive it from.
    const bool swept = at_optimal != sweep.end();
    html += theory_row("SOR, the optimal omega " + five_digits(theory.omega_optimal) +
                           ", in the sweep",
                       theory.rho_sor_optimal, std::nullopt,
                       theory.predicted_iterations.sor_optimal,
                       swept ? taken(at_optimal->iterations,
                                     outcome(solvers::Solver::kSor, at_optimal->ifail))
                             : kNone,
                       swept ? at_optimal->max_error : std::nullopt);
  }
  html += kTableEnd;

  // Null when the sweep is empty or none of its runs converged, so the rows below test it before
  // use.
  const SweepRun* best = best_run(sweep);
  const RunAnalysis& cg = grid.analysis.runs[static_cast<int>(solvers::Solver::kHestenesStiefel)];
  // Tested once for both rows of eigenvalues, because back() on an empty vector is undefined.
  const bool ritz = !cg.ritz_min.empty() && !cg.ritz_max.empty();
  // The last cell explains the measurement in words, so it is aligned left like a name.
  auto row = [](const char* name, const std::string& theirs, const std::string& measured,
                const std::string& how) {
    return "<tr class=\"theory\">" + name_cell(name) + cell(theirs) + cell(measured) +
           name_cell(how) + "</tr>\n";
  };
  html += "<table class=\"spectrum\">\n<tr><th class=\"name\"></th><th>theory</th>"
          "<th>measured</th><th class=\"name\">measured as</th></tr>\n";
  html += row("best SOR factor omega", five_digits(theory.omega_optimal),
              best ? five_digits(best->omega) : kNone,
              "the factor of the sweep's converged run of fewest iterations");
  // The two numbers may belong to different factors: the theory's to the exact optimum, the
  // measured one to whichever swept factor took fewest iterations, perhaps its neighbour on the
  // 0.05 steps.
  html += row("its iterations", std::to_string(theory.predicted_iterations.sor_optimal),
              best ? std::to_string(best->iterations) : kNone,
              "that run's iterations (the theory's at the optimal factor)");
  html += row("condition number kappa", five_digits(theory.kappa),
              five_digits(cg.kappa_estimate),
              "ritz_max/ritz_min after the conjugate gradient's " +
                  counted(cg.ritz_min.size(), "step"));
  // The last entry comes from the longest T_k. As T_k grows, its least eigenvalue can only fall
  // and its largest only rise, so the last pair is the widest the run gives.
  html += row("lambda_min", five_digits(theory.lambda_min),
              ritz ? five_digits(cg.ritz_min.back()) : kNone,
              "the least eigenvalue of the Lanczos matrix T_k of those steps");
  html += row("lambda_max", five_digits(theory.lambda_max),
              ritz ? five_digits(cg.ritz_max.back()) : kNone, "its largest");
  return html + kTableEnd;
}

// ---------------------------------------------------- equal accuracy

// The cost of each run to reach each true error, and the converged runs
// ranked by their time to the finest level that all of them reached,
// beside the direct solve's.
std::string equal_accuracy(const GridRecord& grid) {
  std::string html = "<h2>Cost at equal accuracy</h2>\n";
  // Without an exact solution there is neither a table nor a direct solve to tell of, so the
  // section ends here, under its heading.
  if (!grid.exact_known)
    return html + "<p class=\"about\">The grid has no exact solution, so no true errors to "
                  "compare the runs at.</p>\n";
  const std::optional<std::size_t> level = equal_accuracy_level(grid);
  // With no common level the optional is empty and equals no index, so no column is highlighted.
  // The head and the cells share this test and thus mark the same column.
  auto level_class = [&](std::size_t at) { return level == at ? " class=\"level\"" : ""; };
  html +=
      "<p class=\"about\">Each run stops on its own error measure, so the runs above end at "
      "different true errors. Here each run's cost to reach a true error max |x - x*|: its "
      "first iteration k at or below it, and its time up to that iteration, the run's time "
      "times k/n.</p>\n<table class=\"reach\">\n<tr><th class=\"name\">solver</th>"
      "<th class=\"name\">outcome</th>";
  for (std::size_t at = 0; at < std::size(kAccuracyNames); ++at)
    html += "<th" + std::string(level_class(at)) + ">" + kAccuracyNames[at] + "</th>";
  html += "</tr>\n";
  for (int s = 0; s < 3; ++s) {
    const RunRecord& run = grid.runs[s];
    const char* ended = outcome(run.solver, run.ifail);
    html += "<tr class=\"reach\">" + name_cell(solver_name(run.solver)) +
            "<td class=\"name outcome " + outcome_class(ended) + "\">" + ended + "</td>";
    for (std::size_t at = 0; at < std::size(kAccuracyNames); ++at) {
      // None when the run's true error did not get down to this level. A reach of 120 iterations
      // and 0.00456 s reads "120 iterations, 4.56 ms".
      const std::optional<Reach>& reach = grid.analysis.runs[s].to_reach[at];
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
    // Holds indices of runs, not places; the ordered list numbers the places itself.
    std::vector<int> ranked;
    for (int s = 0; s < 3; ++s)
      if (grid.runs[s].converged()) ranked.push_back(s);
    // Sorted by the seconds that the projection picks out; being stable, the sort leaves equal
    // times in the solvers' order. The dereference relies on `level` being one that each converged
    // run reached: a run that had not would have an empty entry there.
    std::ranges::stable_sort(ranked, {}, [&](int s) {
      return grid.analysis.runs[s].to_reach[*level]->seconds;
    });
    html += "<p>Ranked by their time to " + std::string(kAccuracyNames[*level]) +
            ", the finest level that every converged run reached:</p>\n<ol class=\"ranking\">\n";
    for (int s : ranked) {
      const Reach& reach = *grid.analysis.runs[s].to_reach[*level];
      html += "<li>" + std::string(solver_name(grid.runs[s].solver)) + ": " +
              three_significant(reach.seconds * 1000) + " ms, " +
              counted(reach.iterations, "iteration") + "</li>\n";
    }
    html += "</ol>\n";
  } else {
    std::vector<std::string> short_of;
    for (int s = 0; s < 3; ++s) {
      const RunRecord& run = grid.runs[s];
      const RunAnalysis& seen = grid.analysis.runs[s];
      // Index 0 is the coarsest level, 1e-1. Had each converged run reached it, there would be a
      // common level and this branch would not be taken, so the runs kept here are those that
      // prevented a ranking.
      if (!run.converged() || seen.to_reach[0]) continue;
      short_of.push_back(std::string(solver_name(run.solver)) +
                         (seen.replay_matches.value_or(false)
                              ? " stopped at " + error(run.max_error)
                              : std::string(" has no true errors: its replay did not match")));
    }
    html += "<p class=\"ranking\">Not ranked: ";
    // By the same reasoning, an empty list here means that no run converged, not that the reason
    // is unknown.
    if (short_of.empty()) {
      html += "no run converged.";
    } else {
      html += "no level from 1e-1 to 1e-4 was reached by every converged run (";
      for (std::size_t i = 0; i < short_of.size(); ++i) html += (i > 0 ? ", " : "") + short_of[i];
      html += ").";
    }
    html += "</p>\n";
  }
  // Both branches end here, so the direct solve's time stands below the ranking or below the
  // reason for having none.
  return html + "<p class=\"direct\">The direct solve (LAPACK's dgbsv): exact, in " +
         three_significant(grid.exact_seconds * 1000) + " ms.</p>\n";
}

}  // namespace

void index_page(const SessionFacts& facts, const Summaries& grids,
                const std::set<std::string>& missing,
                const std::function<void(std::string_view)>& put) {
  std::string html = page_start("VARNO: three solvers on Laplace's equation", facts);
  // The session's pictures on top, as they stand after its last grid.
  html += "<div class=\"pictures\">\n";
  // The session's pictures take their names from the last grid. The test for an empty list must
  // come first, as back() has nothing to return before the first grid is done.
  for (const ReportFile& file : report_files())
    if (!grids.empty() && !file.of_grid() && file.written(grids.back()))
      html += image(file, grids.back(), "", missing);
  // The table opened here is closed only after the loop, so the calls to `put` must keep this
  // order. Handing over a grid at a time spares holding the rows of a long session in one string.
  put(html + "</div>\n" + table_start());
  for (const GridSummary& grid : grids) put(grid_rows(grid, true));
  put(kTableEnd);
  put(kPageEnd);
}

std::string grid_page(const SessionFacts& facts, const GridRecord& grid,
                      const std::set<std::string>& missing) {
  std::string html = page_start("VARNO: the " + grid.sides() + " grid, grid " +
                                    std::to_string(grid.number) + " of its session",
                                facts);
  html += "<p><a href=\"" + std::string(report_file(Content::kPage).pattern) +
          "\">Every grid of the session</a></p>\n";
  // The rows are those of the index, without the link, and their best figures are ranked within
  // this grid alone, so both pages mark the same cells.
  html += table_start() + grid_rows(grid, false) + kTableEnd + theory_tables(grid) +
          equal_accuracy(grid) + "<div class=\"pictures\">\n";
  // Takes the files that index_page passes over, those of a single grid, and only where they are
  // written for this one. Data files among them come back from image as empty text.
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(grid))
      html += image(file, grid, " on the " + grid.sides() + " grid", missing);
  return html + "</div>\n" + kPageEnd;
}

}  // namespace report
