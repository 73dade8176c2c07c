// The history file.
#include "report/history_csv.h"

#include <algorithm>
#include <charconv>

namespace report {
namespace {

// std::to_chars writes no locale's separators.
template <typename Value>
void append(std::string& text, Value value) {
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so 32
  // hold any value written here.
  char digits[32];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

std::string history_csv(const GridRecord& grid) {
  std::string text = "iteration";
  std::size_t rows = 0;
  for (const RunRecord& run : grid.runs) {
    const std::string key = solver_key(run.solver);
    text += "," + key + "_errn," + key + "_true_error";
    // Only the ERRN histories set the row count; true errors past the longest of them would be
    // left out.
    rows = std::max(rows, run.history.size());
  }
  text += "\n";
  for (std::size_t i = 0; i < rows; ++i) {
    append(text, i + 1);
    for (int s = 0; s < 3; ++s) {
      const std::vector<float>& errn = grid.runs[s].history;
      const std::vector<double>& truth = grid.analysis.runs[s].true_error_history;
      // Each comma goes in before its bounds check, so an ended run keeps its columns: if both the
      // first solver's histories hold 3 values, row 4 begins "4,,,".
      text += ",";
      if (i < errn.size()) append(text, errn[i]);
      text += ",";
      if (i < truth.size()) append(text, truth[i]);
    }
    text += "\n";
  }
  return text;
}

}  // namespace report
