// The pages' shared parts.
#include "documents/page_parts.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>

#include "analysis/timing.h"
#include "documents/json_values.h"
#include "format/numbers.h"
#include "pc/escaped.h"
#include "solvers/band.h"

namespace documents {
namespace {

// A rule a line, written tightly: every page carries it.
constexpr const char* kStyle = R"(body{font-family:sans-serif;margin:1em;color:#222}
h1{font-size:1.5em}
p.facts{color:#444}
dl.key{display:grid;grid-template-columns:max-content auto;gap:0.2em 1em}
dl.key dt{font-weight:bold}
dl.key dd{margin:0}
table{border-collapse:collapse;margin-bottom:1em}
th,td{padding:0.3em 0.8em;text-align:right;border-bottom:1px solid #ddd}
th{background:#f0f0f0}
td.name,th.name{text-align:left}
tr.grid td{border-top:2px solid #888;font-weight:bold;text-align:left}
td.best{background:#d8f0d0;font-weight:bold}
.break{background:#fbd3a8}
.limit{background:#f8eb9c}
.singular,.input-error,.unknown{background:#f2b8b8}
div.pictures{display:flex;flex-wrap:wrap;align-items:flex-start}
figure{margin:0;box-sizing:border-box;padding:0.3em}
figure.half{width:50%}
figure.whole{width:100%}
figure img{width:100%;height:auto}
figure.missing{border:2px dashed #c00;color:#c00}
h2{font-size:1.2em;margin-top:1.5em}
p.about{color:#444;max-width:60em}
th.level,td.level{background:#e4eefa}
)";

// The words of the outcomes, as the grid files name them.
struct OutcomeWords {
  // Goes through outcome_class for the key's colours, as record::outcome's words do in the table,
  // so both must be spelt alike or a cell and its key would differ in style.
  const char* outcome;
  std::string meaning;
};
// Some meanings are strings built when the program initialises its globals, so the format
// functions called here must not depend on a global of another source file that is itself set up
// at run time.
const OutcomeWords kOutcomes[] = {
    {"converged",
     "the error measure fell below " + format::stopping_factor() + " times its first value"},
    {"break", "a key broke the run off"},
    {"limit", "the iteration limit, NX times NY iterations, came first"},
    {"singular", "a diagonal below " + format::system_exponent(solvers::kSingular) +
                     " (Gauss-Seidel, SOR), or p.Ap below it (Hestenes-Stiefel)"},
    {"input error", "Hestenes-Stiefel refused the grid's sizes"},
};

// One figure of a run: its heading, its value (none when it has none), how
// it is written, and whether it is ranked (lower is better).
struct Figure {
  const char* heading;
  // An empty value means that the run has no such figure: grid_rows shows a dash and best_shown
  // passes the run over.
  std::function<std::optional<double>(const analysis::RunSummary&)> value;
  std::function<std::string(double)> shown;
  bool ranked;
  bool timed = false;  // its value a timing's median, shown with its spread; overlaps tie
};

// The order here is the order of the columns. table_start takes the headings and grid_rows the
// cells from this one array, so an entry added here reaches both, and kColumns with them.
const Figure kFigures[] = {
    {"iterations",
     [](const analysis::RunSummary& r) {
       return analysis::finite(static_cast<double>(r.iterations));
     },
     [](double v) { return format::digits(v, std::chars_format::fixed, 0); }, true},
    {"error reduction", [](const analysis::RunSummary& r) { return analysis::finite(r.reduction); },
     [](double v) { return format::digits(v, std::chars_format::scientific, 1); }, false},
    {"time, ms: median (min to max)",
     [](const analysis::RunSummary& r) {
       // Seconds become milliseconds, so a median of 0.0123 gives 12.3. A run without timings
       // falls back on its own seconds, and grid_rows then shows no spread and sets no mark.
       return analysis::finite((r.timing ? r.timing->median : r.seconds) * 1000);
     },
     format::three_significant, true, true},
    {"CPU s, as on the screen",
     [](const analysis::RunSummary& r) { return analysis::finite(r.seconds_shown); },
     [](double v) { return format::digits(v, std::chars_format::fixed, 3); }, false},
    {"max |x - x*|",
     [](const analysis::RunSummary& r) {
       return r.max_error ? analysis::finite(*r.max_error) : std::nullopt;
     },
     [](double v) { return format::digits(v, std::chars_format::scientific, 2); }, true},
    {"ERRN/(1 - rho)",
     [](const analysis::RunSummary& r) {
       return r.estimated_error ? analysis::finite(*r.estimated_error) : std::nullopt;
     },
     [](double v) { return format::digits(v, std::chars_format::scientific, 2); }, false},
};
// The solver and the outcome take the first two columns; with the six figures that makes 8, the
// span of a grid's heading row.
constexpr int kColumns = 2 + std::size(kFigures);

// The timed run of least median among the grid's converged runs; none
// when fewer than two of them were timed.
const analysis::RunSummary* fastest(const GridSummary& grid) {
  const analysis::RunSummary* best = nullptr;
  int rivals = 0;
  for (const analysis::RunSummary& run : grid.runs) {
    // A run that stopped short can look quick without having solved the grid, so it does not
    // compete; one without timings has no median to compare.
    if (!run.converged() || !run.timing) continue;
    ++rivals;
    if (!best || run.timing->median < best->timing->median) best = &run;
  }
  return rivals < 2 ? nullptr : best;
}

// The shown value of the best figure among the grid's converged runs; none
// when fewer than two of them have one, so that nothing is ranked alone.
std::optional<std::string> best_shown(const Figure& figure, const GridSummary& grid) {
  std::optional<double> best;
  int rivals = 0;
  for (const analysis::RunSummary& run : grid.runs) {
    const std::optional<double> value = figure.value(run);
    if (!run.converged() || !value) continue;
    ++rivals;
    if (!best || *value < *best) best = value;
  }
  if (rivals < 2) return std::nullopt;
  // The best is returned as text, not as a number, so that figures which differ only past the
  // shown digits share the mark: errors of 1.231e-5 and 1.234e-5 both show 1.23 as their leading
  // digits.
  return figure.shown(*best);
}

// How the page shows a picture: its words for a reader who cannot see it,
// and whether it takes half the page's width or the whole.
struct Look {
  const char* alt;
  bool half;
};

std::optional<Look> look_of(Content content) {
  // There is no default, so a compiler that warns of unhandled enumerators points here when a kind
  // of content is added. Data files and pages break out to the empty result.
  switch (content) {
    case Content::kConvergence: return Look{"convergence", true};
    case Content::kMap: return Look{"the solution", true};
    case Content::kErrors: return Look{"the errors", false};
    case Content::kWork: return Look{"true errors against time", true};
    case Content::kOmega: return Look{"SOR's factor sweep", true};
    case Content::kSpectrum: return Look{"the Ritz values", true};
    case Content::kModes: return Look{"the errors in the sine modes", false};
    case Content::kSnapshots: return Look{"the errors at a few iterations", false};
    case Content::kDiscretisation: return Look{"x* against the continuous solution", true};
    case Content::kScaling: return Look{"iterations, seconds and errors against unknowns", false};
    case Content::kGridData:
    case Content::kHistory:
    case Content::kGridPage:
    case Content::kSessionData:
    case Content::kPage: break;
  }
  return std::nullopt;
}

// What a data file holds, in a page's words.
const char* data_words(Content content) {
  switch (content) {
    case Content::kGridData: return "the grid's runs, solutions and analysis";
    case Content::kHistory: return "each iteration's error measures and true errors";
    case Content::kSessionData: return "the session's facts, power laws and grids";
    // A kind without words here would leave its name in data_links followed by a bare comma, so a
    // new data file needs a case above.
    default: return "";
  }
}

// The key to the pages' words and marks.
std::string key() {
  // The stopping factor and the number of timings are put in from the program's own constants, so
  // the words follow when those change.
  std::string html =
      "<dl class=\"key\">\n"
      "<dt>x*<dd>the exact solution of the grid's equations: the same system solved "
      "directly in double precision (a band Cholesky and a sine transform, the one of smaller "
      "residual), so that |x - x*| is the solver's own error, not the discretisation's\n"
      "<dt>error measure ERRN<dd>Gauss-Seidel and SOR: the largest change of a node in a "
      "sweep; Hestenes-Stiefel: the largest residual |A*x - B|\n"
      "<dt>error reduction<dd>ERRN/ERR0, the run's last error measure over its first, as "
      "the screen shows it: every converged run ends just below " + format::stopping_factor() +
      "\n"
      "<dt>time, ms<dd>the median of " + std::to_string(analysis::kTimingRepeats) +
      " timings of the run by the monotonic clock, off the screen while nothing else of the "
      "session ran, to three significant digits, with the least and the greatest; beside it "
      "the screen's own CPU seconds of the timed run\n"
      "<dt>ERRN/(1 - rho)<dd>Gauss-Seidel's and SOR's last change over one less the "
      "theory's factor: the error that a user of the screen alone could estimate\n"
      "<dt>outcome<dd>";
  for (const OutcomeWords& words : kOutcomes) {
    // Compared by address: only the first element lies at the array's start, so the separator goes
    // between entries and not before the first.
    if (&words != kOutcomes) html += "; ";
    html += "<span class=\"" + outcome_class(words.outcome) + "\">" + words.outcome +
            "</span>: " + words.meaning;
  }
  return html +
         " (IFAIL's codes differ by solver: the outcome names them alike)\n"
         "<dt>marked<dd>the best of a column within a grid, among the runs that "
         "converged; equal shown figures are marked alike, and so are times whose spreads "
         "overlap the best one's: a tie\n</dl>\n";
}

// A paced session says so after its facts: its runs' times are the pace's.
std::string pace_said(const record::SessionFacts& facts) {
  // The text continues the sentence in facts_paragraph, hence its leading semicolon; without a
  // pace the paragraph ends after the build's flags.
  if (!facts.pace) return "";
  return "; the solvers paced at " + std::to_string(*facts.pace) +
         " thousand floating-point operations a second (--pace), the analysis's runs off the "
         "screen unpaced";
}

}  // namespace

std::string outcome_class(const char* outcome) {
  std::string name = outcome;
  // A space in a class attribute would part it into two classes. "input error" becomes
  // input-error, the name that the rule in kStyle uses.
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

std::string html_text(const std::string& text) {
  std::string html;
  // The order matters: the bytes are made valid UTF-8, then control characters are written out,
  // and HTML's characters are replaced last, so that they are caught in the earlier steps' output
  // too. Replacements go to another string and are not read again, so an entity's own ampersand is
  // not escaped twice.
  for (char c : pc::escaped(valid_utf8(text))) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      // The bytes of a character outside ASCII are all 0x80 or above, so none matches a case above
      // and the character passes through whole.
      default: html += c;
    }
  }
  return html;
}

std::string image(const ReportFile& file, const GridSummary& grid, const std::string& about,
                  const std::set<std::string>& missing) {
  const std::optional<Look> look = look_of(file.content);
  // Data files and pages have no look and give an empty string, so a caller can walk the whole of
  // report_files() without picking out the pictures.
  if (!look) return "";
  const std::string name = file.name(grid);
  const std::string width = look->half ? "half" : "whole";
  // The notice takes the same width class as the picture would, so the pictures around it keep
  // their places.
  if (missing.contains(name))
    return "<figure class=\"" + width + " missing\">" + name +
           " could not be written: the session's standard error says why.</figure>\n";
  // `about` goes into a quoted attribute as it is given, so a caller must pass text already fit
  // for HTML.
  return "<figure class=\"" + width + "\"><a href=\"" + name + "\"><img src=\"" + name +
         "\" alt=\"" + look->alt + about + "\"></a></figure>\n";
}

std::string data_links(std::initializer_list<Content> contents, const GridSummary& grid,
                       const std::set<std::string>& missing) {
  std::string html = "<p class=\"data\">The data: ";
  for (const Content content : contents) {
    const std::string name = report_file(content).name(grid);
    // The first entry is recognised by its value, so the list must not repeat it: the repeat would
    // lose its separator.
    if (content != *contents.begin()) html += "; ";
    html += missing.contains(name) ? name + " (could not be written)"
                                   : "<a href=\"" + name + "\">" + name + "</a>";
    html += std::string(", ") + data_words(content);
  }
  return html + ".</p>\n";
}

std::string page_head(const std::string& title) {
  // The title is written twice, unescaped, so text from outside the program must go through
  // html_text before it comes here. The style stands in the page itself, which therefore keeps its
  // look when copied alone.
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
}

std::string facts_paragraph(const std::string& program, const record::SessionFacts& facts) {
  // The strings among the facts are escaped here; `program` is written as given and has to be
  // plain words, like the name page_start passes.
  return "<p class=\"facts\">" + program + " " + html_text(facts.version) + ", started " +
         html_text(facts.started) + ", on " + html_text(facts.processor) + "; built by " +
         html_text(facts.compiler) + ", " + html_text(facts.build_type) + ": " +
         html_text(facts.flags) + pace_said(facts) + "</p>\n";
}

std::string page_start(const std::string& title, const record::SessionFacts& facts) {
  // The body is left open: the caller adds its content and ends the page with kPageEnd.
  return page_head(title) + facts_paragraph("varno", facts) + key();
}

std::string table_start() {
  std::string html = "<table>\n<tr><th class=\"name\">solver<th class=\"name\">outcome";
  for (const Figure& figure : kFigures) html += "<th>" + std::string(figure.heading);
  return html + "\n";
}

std::string grid_rows(const GridSummary& grid, bool linked) {
  std::string name = std::to_string(grid.number) + ": " + format::sides(grid.nx, grid.ny) + " grid";
  if (linked)
    name = "<a href=\"" + report_file(Content::kGridPage).name(grid) + "\">" + name + "</a>";
  std::string html = "<tr class=\"grid\"><td colspan=\"" + std::to_string(kColumns) + "\">" + name +
                     ", " + std::to_string(grid.nodes()) + " nodes, " +
                     std::to_string(grid.unknowns()) + " unknowns\n";
  // Worked out before the rows, since a mark depends on all the grid's runs. An entry stays empty
  // for an unranked column or one with fewer than two candidates, and an empty optional equals no
  // string, so nothing there is marked.
  std::optional<std::string> best[std::size(kFigures)];
  for (std::size_t f = 0; f < std::size(kFigures); ++f)
    if (kFigures[f].ranked) best[f] = best_shown(kFigures[f], grid);
  const analysis::RunSummary* quickest = fastest(grid);
  for (const analysis::RunSummary& run : grid.runs) {
    // The same IFAIL code can mean different things for two solvers, so the words are chosen from
    // both values.
    const char* ended = record::outcome(run.solver, run.ifail);
    html += "<tr><td class=\"name\">" + std::string(record::solver_name(run.solver)) +
            "<td class=\"name outcome " + outcome_class(ended) + "\">" + ended;
    for (std::size_t f = 0; f < std::size(kFigures); ++f) {
      const Figure& figure = kFigures[f];
      const std::optional<double> value = figure.value(run);
      std::string shown = value ? figure.shown(*value) : "&ndash;";
      // Compared before the spread is appended, because best_shown returns the bare figure.
      // Convergence is asked again, as a run that did not converge can show the same text as the
      // best.
      bool marked = run.converged() && best[f] == shown;
      if (figure.timed && run.timing) {
        // The spread is in seconds and takes the same factor of 1000 as the median: 0.0121 and
        // 0.0129 around 0.0123 read "12.3 (12.1 to 12.9)".
        shown += " (" + figure.shown(run.timing->min * 1000) + " to " +
                 figure.shown(run.timing->max * 1000) + ")";
        // For times this replaces the comparison of texts: a run is marked when it ties with the
        // quickest. That pointer is null when fewer than two converged runs were timed, so it is
        // tested before it is read.
        marked = run.converged() && quickest && analysis::tied(*run.timing, *quickest->timing);
      } else if (figure.timed) {
        // best_shown also ranks the seconds that an untimed run falls back on, so the mark set
        // above can be true here and has to be cleared.
        marked = false;  // untimed: never ranked
      }
      html += (marked ? "<td class=\"best\">" : "<td>") + shown;
    }
    html += "\n";
  }
  return html;
}

}  // namespace documents
