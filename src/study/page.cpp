// The study's page.
#include "study/page.h"

#include <array>
#include <cstdio>

#include "documents/page_parts.h"
#include "format/numbers.h"
#include "study/pictures.h"

namespace study {
namespace {

// Builds the study's HTML page as one string from a StudyRecord, and holds the table of the
// report's files that the page takes its pictures from. study_page sets the parts in order: head,
// facts, key, table of studies, pictures, then one table with a heading row for each grid above
// the rows of its runs. Small helpers each return a finished cell or row, so the markup is right
// only if their cells agree with the header written in study_page. Text from the record, such as
// labels, load and failures, goes through html_text before it enters the markup.
constexpr std::array kFiles{
    StudyFile{StudyContent::kData, "study.json", ""},
    StudyFile{StudyContent::kIterations, "study-iterations.svg", "iterations against unknowns"},
    StudyFile{StudyContent::kSeconds, "study-seconds.svg", "seconds against unknowns"},
    StudyFile{StudyContent::kPerUnknown, "study-seconds-per-unknown.svg",
              "seconds per unknown against unknowns"},
    StudyFile{StudyContent::kSpeedup, "study-speedup.svg", "speed-ups on more processes"},
    StudyFile{StudyContent::kPage, "study.html", ""},
};

std::string scientific(double value) {
  char text[32];
  // One digit after the point: 0.000123 becomes 1.2e-04. The longest result for a double is far
  // shorter than the buffer.
  std::snprintf(text, sizeof text, "%.1e", value);
  return text;
}

// The order of the tests is the order of preference: a measured count wins over an extrapolated
// one, which is marked with ~ and the class limit that the key explains. A dash means that there
// is neither. A direct method has no iterations to count, whatever the target holds.
std::string count_cell(const TargetResult& target, Kind kind) {
  if (kind == Kind::direct) return "<td>direct</td>";
  if (target.iterations) return "<td>" + std::to_string(*target.iterations) + "</td>";
  if (target.extrapolated_iterations)
    return "<td class=\"limit\">~" + std::to_string(*target.extrapolated_iterations) + "</td>";
  return "<td>&ndash;</td>";
}

// Unlike count_cell this does not ask for the kind, so a direct method shows its seconds here
// beside the word direct in the count columns.
std::string seconds_cell(const TargetResult& target) {
  if (target.seconds) return "<td>" + seconds_text(target.seconds->median) + "</td>";
  if (target.extrapolated_seconds)
    return "<td class=\"limit\">~" + seconds_text(*target.extrapolated_seconds) + "</td>";
  return "<td>&ndash;</td>";
}

// The text goes into the page as it stands, so additions must be valid HTML, with entities where
// needed. The stopping factor is asked for rather than written out, so that the key agrees with
// the usage text.
std::string key() {
  const std::string factor = format::stopping_factor();
  return "<dl class=\"key\">\n"
         "<dt>the problem</dt><dd>varno's model problem on NX by NY nodes: Laplace's equation, "
         "1 on the first row and column, 0 on the last ones, every method from varno's start "
         "(B/AP: 0 at every interior node); the (NX-2)(NY-2) interior nodes are the unknowns</dd>\n"
         "<dt>x*</dt><dd>the exact solution of the grid's equations, by the sine-transform solve "
         "in double precision (FFTW) on the first process; its residual max|b - A x*| / max|b| "
         "beside each grid</dd>\n"
         "<dt>to the error</dt><dd>the iterations, and the seconds, until the true max error "
         "max|x - x*| falls to " + factor + " of its start: varno's stopping factor, put to the "
         "error itself</dd>\n"
         "<dt>to the residual</dt><dd>until the relative residual |b - A x|/|b| falls to 1e-8</dd>\n"
         "<dt>seconds</dt><dd>by MPI_Wtime, the slowest process's, of the solve from the start "
         "run again without the checks, on a solver set up afresh; setup apart: the median of five "
         "where setup and solve took under a second</dd>\n"
         "<dt>memory</dt><dd>the largest peak resident memory of a process during the run</dd>\n"
         "<dt><span class=\"limit\">~</span></dt><dd>a run cut short by its time budget: the count "
         "that its observed factor (over the last quarter of its iterations) extrapolates, and "
         "the seconds of that many at its time an iteration; an extrapolation, never fitted</dd>\n"
         "<dt>process-local SOR</dt><dd>on more than one process each process sweeps its own part "
         "of the grid, its neighbours' values as they stood: not Gauss-Seidel</dd>\n"
         "</dl>\n";
}

// Each study merged into the report: when it started, on how many
// processes, and how busy the machine was then.
std::string studies_table(const StudyRecord& record) {
  std::string html =
      "<table>\n<tr><th>study</th><th class=\"name\">started</th><th>processes</th>"
      "<th class=\"name\">load average at the start (1, 5, 15 minutes)</th>"
      "<th class=\"name\">program</th></tr>\n";
  for (std::size_t s = 0; s < record.studies.size(); ++s) {
    const StudyFacts& study = record.studies[s];
    // Studies are counted from 1 for the reader; run_row adds the same 1 to run.study, so a run's
    // number leads to its row here. Changing one without the other would break that link.
    html += "<tr><td>" + std::to_string(s + 1) + "</td><td class=\"name\">" +
            documents::html_text(study.facts.started) + "</td><td>" + std::to_string(study.processes) +
            "</td><td class=\"name\">" + documents::html_text(study.load) +
            "</td><td class=\"name\">varno-study " + documents::html_text(study.facts.version) + ", " +
            documents::html_text(study.facts.build_type) + "</td></tr>\n";
  }
  return html + documents::kTableEnd;
}

std::string grid_row(const GridResult& grid) {
  const std::string processes =
      grid.processes == 1 ? "1 process" : std::to_string(grid.processes) + " processes";
  // The heading spans the whole table: 11 is the number of header cells in study_page and of cells
  // in run_row, and the three must change together.
  return "<tr class=\"grid\"><td colspan=\"11\">" + format::sides(static_cast<int>(grid.grid.nx),
                                                                  static_cast<int>(grid.grid.ny)) +
         " grid, " + std::to_string(grid.grid.unknowns()) + " unknowns, " + processes + " (" +
         series_name(grid.series) + "); x* residual " + scientific(grid.exact_residual) + "</td></tr>\n";
}

std::string run_row(const RunResult& run) {
  std::string note;
  if (run.capped) note = "cut by the budget after " + std::to_string(run.iterations_made);
  // Comes second on purpose of order: a run both cut short and failed shows only the failure. The
  // text is escaped here because the note enters the row as it is.
  if (!run.failure.empty()) note = documents::html_text(run.failure);
  // The cells follow the header in study_page: both counts, setup, both seconds, memory, then the
  // two final values. Memory is in units of a million bytes, so 250,000,000 bytes is formatted
  // from 250.
  return "<tr><td class=\"name\">" + documents::html_text(run.label) + "</td><td>" +
         std::to_string(run.study + 1) + "</td>" +
         count_cell(run.true_error, run.kind) + count_cell(run.residual, run.kind) +
         "<td>" + seconds_text(run.setup.median) + "</td>" + seconds_cell(run.true_error) +
         seconds_cell(run.residual) + "<td>" +
         format::three_significant(static_cast<double>(run.memory_bytes) / 1e6) + "</td><td>" +
         scientific(run.final_error) + "</td><td>" + scientific(run.final_residual) +
         "</td><td class=\"name\">" + note + "</td></tr>\n";
}

}  // namespace

std::span<const StudyFile> study_files() { return kFiles; }

bool has_file(const StudyRecord& record, const StudyFile& file) {
  // Only the speed-up picture depends on the record; the other files belong to every report.
  return file.content != StudyContent::kSpeedup || has_speedups(record);
}

std::string study_page(const StudyRecord& record, const std::set<std::string>& missing) {
  std::string html = documents::page_head("varno-study: today's methods beside varno's three");
  // back() on an empty vector is undefined, hence the test. The facts at the top are those of the
  // last study in the record; the others appear in the table of studies.
  if (!record.studies.empty()) html += documents::facts_paragraph("varno-study", record.studies.back().facts);
  html += key() + studies_table(record) + "<div class=\"pictures\">\n";
  for (const StudyFile& file : study_files()) {
    // An empty alt marks a file that is no picture, which keeps study.json and the page itself out
    // of the figures. A speed-up picture that the record does not have is passed over silently,
    // not reported as missing.
    if (*file.alt == '\0' || !has_file(record, file)) continue;
    const std::string name = file.name;
    // `missing` is matched by file name, exactly as in kFiles. A picture listed there gets a
    // sentence in place of a link that would lead nowhere.
    if (missing.contains(name))
      html += "<figure class=\"whole missing\">" + name +
              " could not be written: the study's standard error says why.</figure>\n";
    else
      html += "<figure class=\"half\"><a href=\"" + name + "\"><img src=\"" + name + "\" alt=\"" +
              file.alt + "\"></a></figure>\n";
  }
  html += "</div>\n<table>\n<tr><th class=\"name\">method</th><th>study</th><th>iterations to the error</th>"
          "<th>to the residual</th><th>setup, s</th><th>seconds to the error</th>"
          "<th>to the residual</th><th>memory, MB</th><th>max |x - x*| at the end, of its start</th>"
          "<th>|b - A x|/|b| at the end</th>"
          "<th class=\"name\"></th></tr>\n";
  // Grids and runs appear in the record's own order; nothing is sorted here. A grid without runs
  // still gets its heading row.
  for (const GridResult& grid : record.grids) {
    html += grid_row(grid);
    for (const RunResult& run : grid.runs) html += run_row(run);
  }
  return html + documents::kTableEnd + documents::kPageEnd;
}

}  // namespace study
