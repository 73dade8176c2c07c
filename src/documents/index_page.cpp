// The session's page.
#include "documents/index_page.h"

#include "documents/contents.h"
#include "documents/page_parts.h"

namespace documents {

void index_page(const record::SessionFacts& facts, const analysis::Summaries& grids,
                const std::set<std::string>& missing,
                const std::function<void(std::string_view)>& put) {
  std::string html = page_start("VARNO: three solvers on Laplace's equation", facts);
  if (!grids.empty()) html += data_links({Content::kSessionData}, grids.back(), missing);
  // The session's pictures on top, as they stand after its last grid.
  html += "<div class=\"pictures\">\n";
  // The emptiness test stands before back(), which is undefined on an empty list; image() returns
  // nothing for a file that is no picture.
  for (const ReportFile& file : report_files())
    if (!grids.empty() && !file.of_grid() && file.written(grids.back()))
      html += image(file, grids.back(), "", missing);
  // The first piece ends with the table's head row. Each grid's rows then follow as a piece, so
  // the whole table is never built in one string here.
  put(html + "</div>\n" + table_start());
  for (const GridSummary& grid : grids)
    put(grid_rows(grid, !missing.contains(report_file(Content::kGridPage).name(grid))));
  put(kTableEnd);
  put(kPageEnd);
}

}  // namespace documents
