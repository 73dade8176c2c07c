// The history file: one row an iteration of the longest run, its numbers
// reading back to the same values whatever the locale.
#include "documents/history_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysed_grid.h"

namespace {

// Checks the history CSV by reading it back against the grid it was written from. The test writes
// the file under a decimal-comma locale if the machine has one, returns to the C locale, then
// splits each line into cells and parses them strictly. Each cell is compared with the recorded
// histories, and the row count with the longest of them.
std::vector<std::string> cells_of(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  // getline yields nothing after a final comma, so "4,0.5," would give two cells; this adds the
  // empty third.
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

template <typename Value>
Value parsed(const std::string& cell) {
  Value value{};
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // from_chars stops at the first character it can't use and still reports success, so the end is
  // checked too: "1.5x" throws, as does an empty cell.
  if (error != std::errc() || end != cell.data() + cell.size()) throw std::invalid_argument(cell);
  return value;
}

TEST(HistoryFile, OneRowAnIterationOfTheLongestRunWhateverTheLocale) {
  // A locale that writes decimal commas, where the machine has one.
  const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (comma) std::locale::global(std::locale("de_DE.UTF-8"));
  const Analysed& a = analysed({25, 25});
  const std::string csv = documents::history_csv(a.grid);
  // Both locales go back before any check, so that a failed ASSERT can't leave the comma locale to
  // later tests.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  std::istringstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line,
            "iteration,gauss_seidel_errn,gauss_seidel_true_error,sor_errn,sor_true_error,"
            "hestenes_stiefel_errn,hestenes_stiefel_true_error");
  std::size_t rows = 0;
  for (; std::getline(in, line); ++rows) {
    const std::vector<std::string> cells = cells_of(line);
    // A decimal comma would split a number in two and raise this count; the ASSERT also guards the
    // indexing below.
    ASSERT_EQ(cells.size(), 7u) << line << (comma ? " (in a locale of decimal commas)" : "");
    EXPECT_EQ(parsed<int>(cells[0]), static_cast<int>(rows + 1)) << line;
    for (int s = 0; s < 3; ++s) {
      const std::vector<float>& errn = a.grid.record.histories[s];
      const std::vector<double>& truth = a.grid.analysis.runs[s].true_error_history;
      const std::string &measure = cells[1 + 2 * s], &error = cells[2 + 2 * s];
      // A run that has already ended leaves both its cells empty; going on would index past its
      // history.
      if (rows >= errn.size()) {
        EXPECT_TRUE(measure.empty() && error.empty()) << line;
        continue;
      }
      EXPECT_EQ(std::bit_cast<std::uint32_t>(parsed<float>(measure)),
                std::bit_cast<std::uint32_t>(errn[rows]))
          << line;
      EXPECT_EQ(parsed<double>(error), truth[rows]) << line;
    }
  }
  std::size_t longest = 0;
  for (const std::vector<float>& history : a.grid.record.histories)
    longest = std::max(longest, history.size());
  EXPECT_EQ(rows, longest);
}

}  // namespace
