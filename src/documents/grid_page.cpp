// A grid's page: its table, its pictures, its theory beside its
// measurement (theory_table.h), its cost at equal accuracy (cost_table.h)
// and why its runs slow down (why_slow.h).
#include "documents/grid_page.h"

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "documents/cost_table.h"
#include "documents/page_parts.h"
#include "documents/theory_table.h"
#include "documents/why_slow.h"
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
  html += data_links({Content::kGridData, Content::kHistory}, summary, missing);
  // The pictures before the tables that read them, so that a reader sees
  // them first.
  html += table_start() + grid_rows(summary, false) + kTableEnd + "<div class=\"pictures\">\n";
  for (const ReportFile& file : report_files())
    if (file.of_grid() && file.written(summary))
      html += image(file, summary, " on the " + sides + " grid", missing);
  return html + "</div>\n" + theory_tables(grid) + equal_accuracy(grid) +
         why_they_slow_down(grid) + kPageEnd;
}

}  // namespace documents
