// Reading back what a report page shows: the rows of its tables.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The pages write a table's row, or a list's item, a line each, and leave
// out the end tags that HTML allows to be left out: a cell ends where the
// next begins, or with its row's line.
inline std::string cell_text(const std::string& html, std::size_t open_end) {
  const std::size_t end = std::min(html.find("<td", open_end), html.find('\n', open_end));
  return html.substr(open_end + 1, end - open_end - 1);
}

// A cell of a run's row: its class and its text.
struct Cell {
  std::string kind, text;
};

// The rows of runs in a page's table, each its cells after the solver's
// name: the outcome, then the figures.
inline std::vector<std::vector<Cell>> run_rows(const std::string& html) {
  std::vector<std::vector<Cell>> rows;
  const std::string start = "<tr><td class=\"name\">";
  for (std::size_t at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
    const std::size_t end = html.find('\n', at);
    std::vector<Cell> cells;
    for (std::size_t cell = html.find("<td", at + start.size()); cell < end;
         cell = html.find("<td", cell + 1)) {
      const std::size_t open_end = html.find('>', cell);
      const std::string tag = html.substr(cell, open_end - cell);
      const std::size_t quote = tag.find('"');
      const std::string kind =
          quote == std::string::npos ? "" : tag.substr(quote + 1, tag.rfind('"') - quote - 1);
      cells.push_back({kind, cell_text(html, open_end)});
    }
    rows.push_back(cells);
  }
  return rows;
}

// The cells' texts of each row of the page's table of class `kind`, its
// heading row left out.
inline std::vector<std::vector<std::string>> table_rows(const std::string& html,
                                                        const std::string& kind) {
  std::vector<std::vector<std::string>> rows;
  const std::size_t from = html.find("<table class=\"" + kind + "\">");
  if (from == std::string::npos) return rows;
  const std::size_t to = html.find("</table>", from);
  for (std::size_t row = html.find("<tr", from); row < to; row = html.find("<tr", row + 1)) {
    const std::size_t end = html.find('\n', row);
    std::vector<std::string> cells;
    for (std::size_t cell = html.find("<td", row); cell < end; cell = html.find("<td", cell + 1)) {
      const std::size_t open_end = html.find('>', cell);
      cells.push_back(cell_text(html, open_end));
    }
    if (!cells.empty()) rows.push_back(cells);
  }
  return rows;
}
