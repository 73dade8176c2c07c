// The lines of the study's table.
#include "study/table.h"

#include <cstdio>

#include "format/numbers.h"

namespace study {
namespace {

// Text already as wide as the column comes back whole, so a long label pushes the rest of its row
// to the right instead of being cut.
std::string padded(const std::string& text, std::size_t width, bool right) {
  // Width in characters, not bytes: the labels hold a Greek letter.
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte Greek letter
  // counts once.
  for (const unsigned char c : text) characters += (c & 0xC0) != 0x80;
  // The widths are compared before subtracting because the unsigned difference would wrap for text
  // wider than its column.
  const std::string fill(width > characters ? width - characters : 0, ' ');
  return right ? fill + text : text + fill;
}

// A target's iterations: measured, or "~N" extrapolated, or "-".
std::string iterations_cell(const TargetResult& target) {
  // A measured count wins where both are present.
  if (target.iterations) return std::to_string(*target.iterations);
  if (target.extrapolated_iterations) return std::string("~") + std::to_string(*target.extrapolated_iterations);
  return "-";
}

std::string seconds_cell(const TargetResult& target) {
  if (target.seconds) return seconds_text(target.seconds->median);
  if (target.extrapolated_seconds) return std::string("~") + seconds_text(*target.extrapolated_seconds);
  return "-";
}

}  // namespace

std::string grid_heading(const GridResult& grid) {
  char exact[32];
  std::snprintf(exact, sizeof exact, "%.1e", grid.exact_residual);
  const std::string processes =
      grid.processes == 1 ? "1 process" : std::to_string(grid.processes) + " processes";
  return std::string("\n") + name(grid.grid) + ": " + std::to_string(grid.grid.unknowns()) + " unknowns on " +
         processes + ", x* by the sine transform (residual " + exact + ")\n";
}

std::string column_heading() {
  // Each 22-wide heading spans two of the 11-wide columns below it, and run_row repeats these
  // widths, so a change here must be made there too.
  return padded("method", 32, false) + padded("iterations to", 22, true) +
         padded("seconds to", 22, true) + padded("setup", 10, true) + padded("memory", 10, true) +
         "\n" + padded("", 32, false) + padded("error", 11, true) + padded("residual", 11, true) +
         padded("error", 11, true) + padded("residual", 11, true) + padded("s", 10, true) +
         padded("MB", 10, true) + "\n";
}

std::string run_row(const RunResult& run) {
  std::string row = padded(run.label, 32, false);
  if (run.kind == Kind::direct) {
    // One cell of 22 takes the place of the two 11-wide iteration cells, which keeps the seconds
    // columns in line.
    row += padded("direct", 22, true);
  } else {
    row += padded(iterations_cell(run.true_error), 11, true) + padded(iterations_cell(run.residual), 11, true);
  }
  // Memory is in decimal megabytes: 25,600,000 bytes count as 25.6.
  row += padded(seconds_cell(run.true_error), 11, true) + padded(seconds_cell(run.residual), 11, true) +
         padded(seconds_text(run.setup.median), 10, true) +
         padded(format::three_significant(static_cast<double>(run.memory_bytes) / 1e6), 10, true);
  // Notes follow the last column, so their length disturbs no alignment.
  if (run.capped) row += "  ~ cut after " + std::to_string(run.iterations_made);
  if (!run.failure.empty()) row += "  " + run.failure;
  return row + "\n";
}

}  // namespace study
