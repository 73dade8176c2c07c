// What the report's two pages share: the style, the head with the
// session's facts and the key to their words and marks, the table of runs,
// and the pictures, each linked to itself. Plain HTML and CSS, nothing
// loaded from anywhere but the directory itself.
#pragma once

#include <set>
#include <string>

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "record/facts.h"

namespace documents {

// Text from outside the program, as valid UTF-8 with HTML's own characters
// escaped.
std::string html_text(const std::string& text);

// A page's head with `title`, its heading, the session's facts and the key.
std::string page_start(const std::string& title, const record::SessionFacts& facts);
inline constexpr const char* kPageEnd = "</body>\n</html>\n";

// The table of runs: its head row, a grid's rows (the first naming the
// grid, linked to the grid's page when `linked`; the best figure of a
// column marked among the runs that converged), and its end.
std::string table_start();
std::string grid_rows(const GridSummary& grid, bool linked);
inline constexpr const char* kTableEnd = "</table>\n";

// The class of an outcome's cell: its name, a word.
std::string outcome_class(const char* outcome);

// The picture of `file` for `grid`, linked to itself, its alt text ending
// in `about`; named alone when it is in `missing` (it could not be
// written); empty when the file is no picture the page shows.
std::string image(const ReportFile& file, const GridSummary& grid, const std::string& about,
                  const std::set<std::string>& missing);

}  // namespace documents
