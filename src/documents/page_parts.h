// What the report's two pages share: the style, the head with the
// session's facts and the key to their words and marks, the table of runs,
// and the pictures, each linked to itself. Plain HTML and CSS, nothing
// loaded from anywhere but the directory itself.
#pragma once

#include <initializer_list>
#include <set>
#include <string>

#include "analysis/summaries.h"
#include "documents/contents.h"
#include "record/facts.h"

namespace documents {

// Text from outside the program, as valid UTF-8 with HTML's own characters
// escaped, and each control character (C0, DEL, C1) written as messages
// write it (\x1b), since it is no part of a valid page and a terminal that
// shows the page's text would act on it.
std::string html_text(const std::string& text);

// A page's head with `title`, its heading, the session's facts and the key.
std::string page_start(const std::string& title, const record::SessionFacts& facts);
// The parts of it that a page of another program's shares: the head with
// `title` and the pages' style, and the heading; and the paragraph of the
// facts of a run of `program` ("varno", "varno-study").
std::string page_head(const std::string& title);
std::string facts_paragraph(const std::string& program, const record::SessionFacts& facts);
inline constexpr const char* kPageEnd = "</body>\n</html>\n";

// The pages' tables write a row a line, and their lists and the key an item
// a line, without the end tags HTML lets a page leave out (a cell's, a
// row's, an item's, a term's): every page carries hundreds of them.
//
// The table of runs: its head row, a grid's rows (the first naming the
// grid, linked to the grid's page when `linked`; the best figure of a
// column marked among the runs that converged), and its end.
std::string table_start();
std::string grid_rows(const GridSummary& grid, bool linked);
inline constexpr const char* kTableEnd = "</table>\n";

// The class of an outcome's cell: its name, a word.
std::string outcome_class(const char* outcome);

// A paragraph that links the data files of `contents` for `grid`, each with
// what it holds; one in `missing` (it could not be written) is named alone.
std::string data_links(std::initializer_list<Content> contents, const GridSummary& grid,
                       const std::set<std::string>& missing);

// The picture of `file` for `grid`, linked to itself, its alt text ending
// in `about`; named alone when it is in `missing` (it could not be
// written); empty when the file is no picture the page shows.
std::string image(const ReportFile& file, const GridSummary& grid, const std::string& about,
                  const std::set<std::string>& missing);

}  // namespace documents
