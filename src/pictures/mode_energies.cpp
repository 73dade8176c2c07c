// The sine-mode picture.
#include "pictures/mode_energies.h"

#include <vector>

#include "format/numbers.h"
#include "pictures/log_scale.h"
#include "pictures/plots.h"
#include "pictures/small_maps.h"

namespace pictures {
namespace {

// The decades of energy shown below the largest: down to about the
// rounding of x in single precision, whose energies share the lowest.
constexpr int kDecades = 16;

}  // namespace

std::string iteration_label(const analysis::Modes& at, bool stop) {
  return (stop ? "stop: " : "k = ") + std::to_string(at.iteration);
}

// Goes over the runs twice: first to take every energy into one range, then to turn the energies
// into cells, since no cell can be coloured before the common scale is known.
std::string modes_svg(const analysis::AnalysedGrid& grid) {
  const record::GridRecord& record = grid.record;
  // There are two fewer modes than nodes each way: a grid of 10 by 8 has 8 by 6.
  const int columns = record.nx - 2, rows = record.ny - 2;
  const std::string heading =
      "The error in the sine modes on the " + format::sides(record.nx, record.ny) + " grid";
  LogScale range;
  std::vector<std::string> without;
  for (int s = 0; s < 3; ++s) {
    for (const analysis::Modes& at : grid.analysis.runs[s].modes)
      for (double energy : at.energy) range.take(energy);
    if (const auto why = no_true_errors(grid.analysis.runs[s]))
      without.push_back(std::string(record::solver_name(record.runs[s].solver)) + ": " + *why);
  }
  // Only when all three runs lack true errors is there no picture. Otherwise the reasons of those
  // that do are added at the end of the caption.
  if (without.size() == 3) return said_instead(heading, without);
  // Must come before low() is read for the scale. A largest energy of 300 puts the top at decade
  // 3, so the bottom is no lower than -13, and an energy of 1e-20 gets the lowest colour.
  range.keep_decades(kDecades);
  const ColourScale scale{range.low(), range.high(), true};
  std::vector<SmallMapRow> maps;
  for (int s = 0; s < 3; ++s) {
    const std::vector<analysis::Modes>& modes = grid.analysis.runs[s].modes;
    SmallMapRow row{record::solver_name(record.runs[s].solver), {}};
    for (const analysis::Modes& at : modes) {
      // The stop is recognised by its address in the vector, so `at` has to stay a reference; a
      // copy would never match.
      SmallMap map{iteration_label(at, &at == &modes.back()),
                   at.share_11 ? format::percent(*at.share_11) : "no error",
                   {}};
      // The energies are stored from j = 1 but a map's cells run from the top, so the rows are
      // read backwards. With 8 columns, mode (3, 2) is at index 10.
      for (int j = rows; j >= 1; --j)  // j up
        for (int i = 1; i <= columns; ++i)
          map.cells.push_back(scale.cell(at.energy[std::size_t(j - 1) * columns + i - 1]));
      row.maps.push_back(std::move(map));
    }
    maps.push_back(std::move(row));
  }
  std::vector<std::string> caption = {
      "Each map: the energy c_ij^2 of each sine mode (i, j) of the error x_k - x*, i = 1 to " +
          std::to_string(columns) + " across,",
      "j = 1 to " + std::to_string(rows) +
          " up; the energies sum to ||x_k - x*||^2. Below it: mode (1, 1)'s share of them.",
      "k counts sweeps, or the conjugate gradient's steps (its iterations on the screen are its",
      "steps plus one); the last map of a row is the run's stop."};
  caption.insert(caption.end(), without.begin(), without.end());
  return small_maps(heading, maps, columns, rows, scale, value_colours(), "c_ij^2", caption);
}

}  // namespace pictures
