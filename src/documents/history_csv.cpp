// The history file.
#include "documents/history_csv.h"

#include <algorithm>
#include <charconv>

namespace documents {
namespace {

// std::to_chars writes no locale's separators.
template <typename Value>
void append(std::string& text, Value value) {
  char digits[32];
  // to_chars ends no string with a null, so the end it returns tells append how many of the 32
  // characters to take.
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::string history_csv(const analysis::AnalysedGrid& grid) {
  std::string text = "iteration";
  std::size_t rows = 0;
  for (int s = 0; s < 3; ++s) {
    const std::string key = record::solver_key(grid.record.runs[s].solver);
    text += "," + key + "_errn," + key + "_true_error";
    // The longest error measure history sets the row count: lengths of 40, 25 and 60 give 60 rows.
    rows = std::max(rows, grid.record.histories[s].size());
  }
  text += "\n";
  for (std::size_t i = 0; i < rows; ++i) {
    append(text, i + 1);
    for (int s = 0; s < 3; ++s) {
      const std::vector<float>& errn = grid.record.histories[s];
      const std::vector<double>& truth = grid.analysis.runs[s].true_error_history;
      // The comma is written even when no value follows, so each row keeps seven fields and a
      // shorter run's cells stay empty.
      text += ",";
      if (i < errn.size()) append(text, errn[i]);
      text += ",";
      if (i < truth.size()) append(text, truth[i]);
    }
    text += "\n";
  }
  return text;
}

}  // namespace documents
