// The report's pages.
#include "report/page.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

#include "report/contents.h"

namespace report {
namespace {

constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 2em; color: #222; }
h1 { font-size: 1.5em; }
table { border-collapse: collapse; margin-bottom: 2em; }
th, td { padding: 0.3em 0.8em; text-align: right; border-bottom: 1px solid #ddd; }
th { background: #f0f0f0; }
td.name, th.name { text-align: left; }
tr.grid td { border-top: 2px solid #888; font-weight: bold; text-align: left; }
td.best { background: #d8f0d0; font-weight: bold; }
img { max-width: 32%; height: auto; margin: 0.2em; vertical-align: top; }
img.wide { max-width: 98%; }
)";

// One figure of a run: its heading, the value that ranks it (lower is
// better; none when it has none), and how its digits are written.
struct Figure {
  const char* heading;
  std::function<std::optional<double>(const RunRecord&)> value;
  std::chars_format style;
  int precision;
};

// A figure's digits, with a decimal point whatever the locale.
std::string format(const Figure& figure, double value) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, figure.style, figure.precision).ptr;
  return {text, end};
}

const Figure kFigures[] = {
    {"iterations",
     [](const RunRecord& r) -> std::optional<double> { return r.iterations; },
     std::chars_format::fixed, 0},
    {"error reduction",
     [](const RunRecord& r) -> std::optional<double> {
       if (!std::isfinite(r.reduction)) return std::nullopt;
       return r.reduction;
     },
     std::chars_format::scientific, 1},
    {"seconds", [](const RunRecord& r) { return r.seconds; }, std::chars_format::fixed, 4},
    {"max |x - x*|",
     [](const RunRecord& r) -> std::optional<double> {
       if (!r.max_error || !std::isfinite(*r.max_error)) return std::nullopt;
       return r.max_error;
     },
     std::chars_format::scientific, 2},
};

// How the page shows a picture: its words for a reader who cannot see it,
// and whether it takes the page's width.
struct Look {
  const char* alt;
  bool wide;
};

std::optional<Look> look_of(Content content) {
  switch (content) {
    case Content::kConvergence:
      return Look{"convergence", false};
    case Content::kMap:
      return Look{"the solution", false};
    case Content::kErrors:
      return Look{"the errors", true};
    case Content::kScaling:
      return Look{"iterations, seconds and errors against nodes", true};
    case Content::kGridData:
    case Content::kHistory:
    case Content::kGridPage:
    case Content::kSessionData:
    case Content::kPage:
      break;
  }
  return std::nullopt;
}

// The picture of `file` for `grid`, its alt text ending in `about`; empty
// when the file is no picture the page shows.
std::string image(const ReportFile& file, const GridRecord& grid, const std::string& about) {
  const std::optional<Look> look = look_of(file.content);
  if (!look) return "";
  return std::string("<img ") + (look->wide ? "class=\"wide\" " : "") + "src=\"" +
         file.name(grid) + "\" alt=\"" + look->alt + about + "\">";
}

std::string size_of(const GridRecord& grid) {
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

// A page's head with `title`, and its heading.
std::string page_start(const std::string& title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
         title + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title +
         "</h1>\n";
}

// The table's head row, and its end with what the marks mean.
std::string table_start() {
  std::string html = "<table>\n<tr><th class=\"name\">solver</th><th class=\"name\">outcome</th>";
  for (const Figure& figure : kFigures) html += "<th>" + std::string(figure.heading) + "</th>";
  return html + "</tr>\n";
}
constexpr const char* kTableEnd =
    "</table>\n<p>Marked: the best figure of each column within a grid.</p>\n";
constexpr const char* kPageEnd = "</body>\n</html>\n";

// A grid's rows of the table, the first naming the grid, linked to the
// grid's page when `linked`.
std::string grid_rows(const GridRecord& grid, bool linked) {
  std::string name = std::to_string(grid.number) + ": " + size_of(grid) + " grid";
  if (linked)
    name = "<a href=\"" + report_file(Content::kGridPage).name(grid) + "\">" + name + "</a>";
  std::string html = "<tr class=\"grid\"><td colspan=\"6\">" + name + ", " +
                     std::to_string(grid.nodes()) + " nodes, " +
                     std::to_string(grid.unknowns()) + " unknowns</td></tr>\n";
  for (const RunRecord& run : grid.runs) {
    html += "<tr><td class=\"name\">" + std::string(solver_name(run.solver)) +
            "</td><td class=\"name\">" + outcome(run.solver, run.ifail) + "</td>";
    for (const Figure& figure : kFigures) {
      const std::optional<double> value = figure.value(run);
      bool best = value.has_value();
      for (const RunRecord& other : grid.runs) {
        const std::optional<double> rival = figure.value(other);
        if (value && rival && *rival < *value) best = false;
      }
      html += best ? "<td class=\"best\">" : "<td>";
      html += value ? format(figure, *value) : "&ndash;";
      html += "</td>";
    }
    html += "</tr>\n";
  }
  return html;
}

}  // namespace

std::string index_page(const SessionFacts& facts, const std::vector<GridRecord>& grids) {
  std::string html = page_start("VARNO: three solvers on Laplace's equation");
  html += "<p>varno " + html_text(facts.version) + ", started " + html_text(facts.started) +
          ", on " + html_text(facts.processor) + "; built by " + html_text(facts.compiler) +
          ", " + html_text(facts.build_type) + ": " + html_text(facts.flags) + "</p>\n";
  // The session's pictures on top, as they stand after its last grid.
  for (const ReportFile& file : report_files()) {
    if (grids.empty() || file.of_grid() || !file.written(grids.back())) continue;
    if (const std::string shown = image(file, grids.back(), ""); !shown.empty())
      html += "<p>" + shown + "</p>\n";
  }
  html += table_start();
  for (const GridRecord& grid : grids) html += grid_rows(grid, true);
  return html + kTableEnd + kPageEnd;
}

std::string grid_page(const GridRecord& grid) {
  std::string html = page_start("VARNO: the " + size_of(grid) + " grid, grid " +
                                std::to_string(grid.number) + " of its session");
  html += "<p><a href=\"" + std::string(report_file(Content::kPage).pattern) +
          "\">Every grid of the session</a></p>\n";
  html += table_start() + grid_rows(grid, false) + kTableEnd + "<p>";
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(grid))
      html += image(file, grid, " on the " + size_of(grid) + " grid");
  return html + "</p>\n" + kPageEnd;
}

}  // namespace report
