// Why the runs slow down, in the grid's own figures.
#include "documents/why_slow.h"

#include <optional>
#include <vector>

#include "format/numbers.h"

namespace documents {
namespace {

using analysis::Modes;
using format::five_significant;
using format::percent;
using solvers::Solver;

// Scientific with two decimals, so 0.000512 becomes 5.12e-04; the distances in the table and in
// the sentences share this form and can be compared directly.
std::string error(double value) { return format::digits(value, std::chars_format::scientific, 2); }
std::string shared(const std::optional<double>& share) {
  return share ? percent(*share) : "&ndash;";
}
// The cells are left open, since HTML ends a cell where the next cell or row begins. The text goes
// in as markup, unescaped, which is what lets callers pass &ndash;.
std::string cell(const std::string& text) { return "<td>" + text; }
std::string name_cell(const std::string& text) { return "<td class=\"name\">" + text; }

// "(3, 2) 21.2 %, (2, 3) 21.2 %": the largest modes and their shares.
std::string leading(const Modes& at, std::size_t count) {
  std::string text;
  // Takes the modes in their stored order, so the largest must already stand first in `top`; a
  // list shorter than `count` is shown whole.
  for (std::size_t n = 0; n < at.top.size() && n < count; ++n) {
    const analysis::ModeShare& mode = at.top[n];
    text += (n > 0 ? ", (" : "(") + std::to_string(mode.i) + ", " + std::to_string(mode.j) + ") " +
            percent(mode.share);
  }
  // Also reached with text empty when the list has no modes, so that the cell or sentence shows a
  // dash instead of a gap.
  return text.empty() ? "&ndash;" : text;
}

// Writes six cells in the order of the heading in modes_table, and the two must change together.
// `stop` only marks the iteration: 112 becomes "stop, 112".
std::string modes_row(const std::string& name, const Modes& at, bool stop) {
  return "<tr class=\"modes\">" + name_cell(name) +
         cell((stop ? "stop, " : "") + std::to_string(at.iteration)) + cell(shared(at.share_11)) +
         cell(shared(at.share_smooth)) + cell(shared(at.share_rough)) + name_cell(leading(at, 5)) +
         "\n";
}

// The modes of each run at its start and its stop.
std::string modes_table(const analysis::AnalysedGrid& grid) {
  std::string html =
      "<table class=\"modes\">\n<tr><th class=\"name\">run<th>k<th>mode (1, 1)"
      "<th>i, j &lt;= 3<th>rough<th class=\"name\">the largest modes (i, j)\n";
  // The record and the analysis keep their runs in the same order: index s takes the solver's name
  // from one and its modes from the other.
  for (int s = 0; s < 3; ++s) {
    const std::vector<Modes>& modes = grid.analysis.runs[s].modes;
    const std::string name = record::solver_name(grid.record.runs[s].solver);
    // The message spans the five columns after the name. Skipping the rest also keeps front() and
    // back() from being called on an empty vector, which would be undefined.
    if (modes.empty()) {
      html += "<tr class=\"modes\">" + name_cell(name) +
              "<td colspan=\"5\" class=\"name\">no modes: its replay did not end on its "
              "solution\n";
      continue;
    }
    html += modes_row(name, modes.front(), false);
    // With a single entry, front and back are the same one, and a second row would repeat the
    // first as a stop.
    if (modes.size() > 1) html += modes_row(name, modes.back(), true);
  }
  return html + "</table>\n";
}

// The stop's modes of the grid's run of `solver`, if it has them.
const Modes* at_stop(const analysis::AnalysedGrid& grid, Solver solver) {
  // The pointer leads into `grid` and is good only as long as the grid's modes are. Null means no
  // such run or no modes; story() tests for it and drops the clause that would have quoted them.
  for (int s = 0; s < 3; ++s)
    if (grid.record.runs[s].solver == solver && !grid.analysis.runs[s].modes.empty())
      return &grid.analysis.runs[s].modes.back();
  return nullptr;
}

// What the model problem's factors say of each method, with the runs'
// shares at their stops.
std::string story(const analysis::AnalysedGrid& grid) {
  const analysis::Theory& t = grid.analysis.theory;
  const int nx = grid.record.nx, ny = grid.record.ny;
  // A single h = 1/(NX-1) fits only a square grid: 80 nodes a side leave 79 spacings, h = 1/79.
  // Other grids leave the remark out.
  const std::string h = nx == ny ? " (h = 1/" + std::to_string(nx - 1) + ")" : "";
  // The paragraph grows clause by clause. Each piece ends without its full stop, so that an
  // optional clause can still join the sentence; the next sentence, or the return, supplies the
  // stop.
  std::string html =
      "<p>Gauss-Seidel damps each mode by a factor of its own each sweep, the smoothest least: "
      "mode (1, 1)'s is rho = mu^2, mu = (cos(pi/(NX-1)) + cos(pi/(NY-1)))/2, which is "
      "cos^2(pi h) on a square grid and tends to 1 as h shrinks. Here it is " +
      five_significant(t.rho_gauss_seidel) + h +
      ", while the rough modes fall by half or more a sweep";
  if (const Modes* gs = at_stop(grid, Solver::kGaussSeidel))
    html += ": at its stop, after " + std::to_string(gs->iteration) +
            " sweeps, mode (1, 1) holds " + shared(gs->share_11) +
            " of its error and the rough modes " + shared(gs->share_rough);
  // Below the optimal factor SOR still waits on the smoothest mode; from it
  // on every mode falls by omega - 1.
  const bool past_optimal = t.omega >= t.omega_optimal;
  // rho_sor serves both wordings: past the optimum it is printed as omega - 1, so 0.5 for omega
  // 1.5, and below it as the factor of mode (1, 1), the slowest.
  html += ". SOR's factor omega = " + five_significant(t.omega) +
          " changes the factor of every mode, " +
          (past_optimal ? "and it is past the optimal factor " + five_significant(t.omega_optimal) +
                              ", so that every mode falls by omega - 1 = " +
                              five_significant(t.rho_sor) + " and the smooth ones no longer wait"
                        : "the smoothest's to " + five_significant(t.rho_sor) +
                              ", but that is still the slowest");
  if (const Modes* sor = at_stop(grid, Solver::kSor))
    html += " (mode (1, 1) holds " + shared(sor->share_11) + " of SOR's error at its stop)";
  // The wording for a factor past the optimum has already named the optimal one, so only the other
  // case adds it here.
  if (!past_optimal)
    html += "; from the optimal factor " + five_significant(t.omega_optimal) +
            " on, all modes fall alike, by omega - 1, " + five_significant(t.rho_sor_optimal) +
            " a sweep at that factor";
  html +=
      ". The conjugate gradient has no factor per mode: after k steps its error is "
      "the start's times the polynomial of degree k in the operator that makes the error's "
      "energy norm least, and it takes out the modes at the spectrum's ends, the smoothest "
      "and the roughest, first";
  if (const Modes* cg = at_stop(grid, Solver::kHestenesStiefel))
    html += ", so that at its stop mode (1, 1) holds " + shared(cg->share_11) +
            " of its error and a spread of middle modes leads: " + leading(*cg, 3);
  return html + ".</p>\n";
}

// x*'s distance from the continuous solution, how it is found, and where
// each run's true error passed below it.
std::string discretisation(const analysis::AnalysedGrid& grid) {
  // Dereferenced untested: why_they_slow_down calls this only when the optional holds a value.
  const analysis::Discretisation& d = *grid.analysis.discretisation;
  // Turned half round, the grid's sides at 1 and at 0 change places: x* - u
  // is as large at the node turned with it.
  const int mirror_I = grid.record.nx + 1 - d.at_I, mirror_J = grid.record.ny + 1 - d.at_J;
  // A node is its own mirror only at the centre of a grid with odd sides, such as [21, 21] on 41
  // by 41, and then no second node is named. On 80 by 80, node [2, 79] has the mirror [79, 2].
  const std::string mirror = mirror_I == d.at_I && mirror_J == d.at_J
                                 ? ""
                                 : " (and its mirror [" + std::to_string(mirror_I) + ", " +
                                       std::to_string(mirror_J) + "])";
  std::string html =
      "<h3>Where iterating stops paying</h3>\n<p class=\"about\">u: the continuous problem's "
      "solution, the harmonic function on the grid's rectangle (its nodes h apart both ways) "
      "with each side at the grid's value, as the sum of one Fourier series a side: for a side "
      "of length L, a node s along it and t from it, S the rectangle's depth, the sum over odd "
      "n of 4/(n pi) sin(n pi s/L) sinh(n pi (S - t)/L)/sinh(n pi S/L), summed at each node "
      "until what is left of it is below half a unit in the last place of the sum. Where a side "
      "at 1 meets a side at 0 the boundary value jumps: no interior equation reads a corner node, "
      "so the grid's own corner values (the column's) change nothing of x*, and u, which takes "
      "each side's value along it, is compared with x* at the unknowns only. Next to those "
      "corners u turns through every value from 0 to 1 within a node or two, which the "
      "five-point formula follows worst; a sine series of the whole rectangle would converge "
      "slowly there, while each side's sinh series falls as exp(-n pi t/L) however near the "
      "corner.</p>\n<p>x* is " +
      error(d.max) + " from u at its worst, at node [" + std::to_string(d.at_I) + ", " +
      std::to_string(d.at_J) + "]" + mirror +
      " next to a corner where a side at 1 meets one at 0, " + error(d.interior_max) +
      " over the nodes a quarter of each side from the boundary, " + error(d.rms) +
      " as an rms. A run's true error below that is accuracy that the grid itself does not "
      "have: iterating on buys nothing of u.</p>\n<table class=\"below\">\n<tr><th "
      "class=\"name\">run<th>iterations<th>max |x - x*| at the stop<th>below "
      "the max, " +
      error(d.max) + ", from<th>below the rms, " + error(d.rms) + ", from\n";
  // Collected while the loop is still writing table rows, and added after the closing tag, since
  // sentences cannot stand between rows.
  std::string verdicts;
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const std::string name = record::solver_name(run.solver);
    // Counted in updates of x, the unit the `below_discretisation` iterations are compared in
    // below.
    const int stop = static_cast<int>(run.updates());
    // Words one table entry: no value gives "never", and a value beyond the stop was reached only
    // in the continued run. With a stop at 112, 130 gives "iteration 130, past its stop".
    auto from = [&](std::optional<int> k) {
      if (!k) return std::string("never");
      return "iteration " + std::to_string(*k) + (*k > stop ? ", past its stop" : "");
    };
    // A replay with no verdict counts like one that failed to match. Both give dashes in the last
    // two columns, which keeps "never" for a replay that matched and did not get below.
    const bool replayed = seen.replay_matches.value_or(false);
    html += "<tr class=\"below\">" + name_cell(name) + cell(std::to_string(stop)) +
            cell(seen.max_error ? error(*seen.max_error) : "&ndash;") +
            cell(replayed ? from(seen.below_discretisation_max) : "&ndash;") +
            cell(replayed ? from(seen.below_discretisation_rms) : "&ndash;") + "\n";
    // The verdict needs both: the iteration comes from the replay, and max_error is dereferenced
    // below.
    if (!replayed || !seen.max_error) continue;
    const std::optional<int> k = seen.below_discretisation_max;
    // Passing below at the stop itself still counts as below. With k = 90 and a stop at 112, the
    // last 22 iterations are reported as buying nothing. The other branch takes both a k past the
    // stop and no k at all, and its ending tells them apart; an error of 5e-3 against a d.max of
    // 2e-3 reads as 2.50 times.
    if (k && *k <= stop)
      verdicts += " " + name + " was below x*'s own distance from u from iteration " +
                  std::to_string(*k) + " of its " + std::to_string(stop) + ": its last " +
                  std::to_string(stop - *k) + " iterations bought nothing of u.";
    else
      verdicts += " " + name + " stopped " + error(*seen.max_error) + " from x*, " +
                  format::three_significant(*seen.max_error / d.max) +
                  " times x*'s own distance from u: iterating to its stopping test was not " +
                  (k ? "enough; it would have taken " + std::to_string(*k) + " iterations."
                     : "enough, nor was iterating on past it.");
  }
  return html +
         "</table>\n<p>Counted as updates of x, as the cost of accuracy is: sweeps, or the "
         "conjugate gradient's steps (its screen counts one iteration more, the error measure "
         "that stopped it); past the stop, in the run continued." +
         verdicts + "</p>\n";
}

}  // namespace

std::string why_they_slow_down(const analysis::AnalysedGrid& grid) {
  std::string html = "<h2>Why they slow down</h2>\n";
  // Must come before the tables: the modes and the distances are all measured from x*, so without
  // it the section is its heading and one sentence.
  if (!grid.exact_known())
    return html +
           "<p class=\"about\">The grid has no exact solution, so no errors to tell it by.</p>\n";
  html +=
      "<p class=\"about\">Each run's error x_k - x* in the model problem's eigenvectors, the "
      "sine modes sin(i pi (I-1)/(NX-1)) sin(j pi (J-1)/(NY-1)), i = 1 to NX-2 and j = 1 to "
      "NY-2: the 2-D discrete sine transform, orthonormal, so that the modes' energies sum to "
      "||x_k - x*||^2. Taken at the start, after 1, 2, 4, 8, ... iterations and at the stop "
      "(the pictures show them all); k counts sweeps, or the conjugate gradient's steps (the "
      "screen counts its steps plus one). Smooth: i, j &lt;= 3; rough: i or j above the middle "
      "of its range (2i &gt; NX-1 or 2j &gt; NY-1), waves shorter than four spacings.</p>\n" +
      modes_table(grid) + story(grid);
  // The discretisation part is optional by itself; a grid without it still gets the modes and the
  // story.
  return grid.analysis.discretisation ? html + discretisation(grid) : html;
}

}  // namespace documents
