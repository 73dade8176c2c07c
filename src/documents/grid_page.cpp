// A grid's page: its table, its theory beside its measurement
// (theory_table.h), its cost at equal accuracy (cost_table.h), and its
// pictures.
#include "documents/grid_page.h"

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "documents/cost_table.h"
#include "documents/page_parts.h"
#include "documents/theory_table.h"
#include "format/numbers.h"

namespace documents {

using analysis::AnalysedGrid;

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
          equal_accuracy(grid) + "<div class=\"pictures\">\n";
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(summary))
      html += image(file, summary, " on the " + sides + " grid", missing);
  return html + "</div>\n" + kPageEnd;
}

}  // namespace documents
