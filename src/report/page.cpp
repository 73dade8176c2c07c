// The report's pages.
#include "report/page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "report/contents.h"

namespace report {
namespace {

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
)";

// The words of the outcomes, as the grid files name them.
struct OutcomeWords {
  const char* outcome;
  const char* meaning;
};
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
  std::string name = outcome;
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

// Digits with a decimal point whatever the locale.
std::string digits(double value, std::chars_format style, int precision) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, style, precision).ptr;
  return {text, end};
}

// `value` to three significant digits, without an exponent: 31.7, 0.0123, 1230.
std::string three_significant(double value) {
  if (value == 0 || !std::isfinite(value)) return digits(value, std::chars_format::fixed, 0);
  auto magnitude = [](double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)))); };
  const double unit = std::pow(10.0, magnitude(value) - 2);
  const double rounded = std::round(value / unit) * unit;  // 99.96 becomes 100
  return digits(rounded, std::chars_format::fixed, std::max(0, 2 - magnitude(rounded)));
}

// One figure of a run: its heading, its value (none when it has none), how
// it is written, and whether it is ranked (lower is better).
struct Figure {
  const char* heading;
  std::function<std::optional<double>(const RunRecord&)> value;
  std::function<std::string(double)> shown;
  bool ranked;
};

std::optional<double> finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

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
constexpr int kColumns = 2 + std::size(kFigures);

// The shown value of the best figure among the grid's converged runs; none
// when fewer than two of them have one, so that nothing is ranked alone.
std::optional<std::string> best_shown(const Figure& figure, const GridSummary& grid) {
  std::optional<double> best;
  int rivals = 0;
  for (const RunRecord& run : grid.runs) {
    const std::optional<double> value = figure.value(run);
    if (!run.converged() || !value) continue;
    ++rivals;
    if (!best || *value < *best) best = value;
  }
  if (rivals < 2) return std::nullopt;
  return figure.shown(*best);
}

// How the page shows a picture: its words for a reader who cannot see it,
// and whether it takes half the page's width or the whole.
struct Look {
  const char* alt;
  bool half;
};

std::optional<Look> look_of(Content content) {
  switch (content) {
    case Content::kConvergence:
      return Look{"convergence", true};
    case Content::kMap:
      return Look{"the solution", true};
    case Content::kErrors:
      return Look{"the errors", false};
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
  if (!look) return "";
  const std::string name = file.name(grid);
  const std::string width = look->half ? "half" : "whole";
  if (missing.contains(name))
    return "<figure class=\"" + width + " missing\">" + name +
           " could not be written: the session's standard error says why.</figure>\n";
  return "<figure class=\"" + width + "\"><a href=\"" + name + "\"><img src=\"" + name +
         "\" alt=\"" + look->alt + about + "\"></a></figure>\n";
}

std::string size_of(const GridSummary& grid) {
  return std::to_string(grid.nx) + " by " + std::to_string(grid.ny);
}

// Text from outside the program, as valid UTF-8 with HTML's own characters
// escaped.
std::string html_text(const std::string& text) {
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
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         title + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title +
         "</h1>\n<p class=\"facts\">varno " + html_text(facts.version) + ", started " +
         html_text(facts.started) + ", on " + html_text(facts.processor) + "; built by " +
         html_text(facts.compiler) + ", " + html_text(facts.build_type) + ": " +
         html_text(facts.flags) + "</p>\n" + key();
}

// The table's head row.
std::string table_start() {
  std::string html = "<table>\n<tr><th class=\"name\">solver</th><th class=\"name\">outcome</th>";
  for (const Figure& figure : kFigures) html += "<th>" + std::string(figure.heading) + "</th>";
  return html + "</tr>\n";
}
constexpr const char* kTableEnd = "</table>\n";
constexpr const char* kPageEnd = "</body>\n</html>\n";

// A grid's rows of the table, the first naming the grid, linked to the
// grid's page when `linked`.
std::string grid_rows(const GridSummary& grid, bool linked) {
  std::string name = std::to_string(grid.number) + ": " + size_of(grid) + " grid";
  if (linked)
    name = "<a href=\"" + report_file(Content::kGridPage).name(grid) + "\">" + name + "</a>";
  std::string html = "<tr class=\"grid\"><td colspan=\"" + std::to_string(kColumns) + "\">" +
                     name + ", " + std::to_string(grid.nodes()) + " nodes, " +
                     std::to_string(grid.unknowns()) + " unknowns</td></tr>\n";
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
      const bool marked = run.converged() && best[f] == shown;
      html += (marked ? "<td class=\"best\">" : "<td>") + shown + "</td>";
    }
    html += "</tr>\n";
  }
  return html;
}

}  // namespace

void index_page(const SessionFacts& facts, const Summaries& grids,
                const std::set<std::string>& missing,
                const std::function<void(std::string_view)>& put) {
  std::string html = page_start("VARNO: three solvers on Laplace's equation", facts);
  // The session's pictures on top, as they stand after its last grid.
  html += "<div class=\"pictures\">\n";
  for (const ReportFile& file : report_files())
    if (!grids.empty() && !file.of_grid() && file.written(grids.back()))
      html += image(file, grids.back(), "", missing);
  put(html + "</div>\n" + table_start());
  for (const GridSummary& grid : grids) put(grid_rows(grid, true));
  put(kTableEnd);
  put(kPageEnd);
}

std::string grid_page(const SessionFacts& facts, const GridRecord& grid,
                      const std::set<std::string>& missing) {
  std::string html = page_start("VARNO: the " + size_of(grid) + " grid, grid " +
                                    std::to_string(grid.number) + " of its session",
                                facts);
  html += "<p><a href=\"" + std::string(report_file(Content::kPage).pattern) +
          "\">Every grid of the session</a></p>\n";
  html += table_start() + grid_rows(grid, false) + kTableEnd + "<div class=\"pictures\">\n";
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(grid))
      html += image(file, grid, " on the " + size_of(grid) + " grid", missing);
  return html + "</div>\n" + kPageEnd;
}

}  // namespace report
