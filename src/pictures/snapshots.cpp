// The snapshots picture.
#include "pictures/snapshots.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "format/numbers.h"
#include "pictures/mode_energies.h"
#include "pictures/plots.h"
#include "pictures/small_maps.h"

namespace pictures {

// Goes over the three runs twice: the first pass finds the largest finite |x_k - x*| of them all
// and gathers a reason from each run without true errors, the second builds one row of maps per
// run on the scale that this maximum fixes. If all three runs give a reason, the reasons take the
// place of the picture; if fewer do, they end the caption.
std::string snapshots_svg(const analysis::AnalysedGrid& grid) {
  const record::GridRecord& record = grid.record;
  const int columns = record.nx - 2, rows = record.ny - 2;
  const std::string heading = "The error x_k - x* at a few iterations on the " +
                              format::sides(record.nx, record.ny) + " grid";
  double largest = 0;
  std::vector<std::string> without;
  for (int s = 0; s < 3; ++s) {
    // Infinite errors are left out: a single one would stretch the scale for every map to
    // infinity.
    for (const analysis::Modes& at : grid.analysis.runs[s].modes)
      for (float e : at.error)
        if (std::isfinite(e)) largest = std::max(largest, double(std::fabs(e)));
    if (const auto why = no_true_errors(grid.analysis.runs[s]))
      without.push_back(std::string(record::solver_name(record.runs[s].solver)) + ": " + *why);
  }
  if (without.size() == 3) return said_instead(heading, without);
  if (largest == 0) largest = 1;  // every error 0: white on any scale
  // Ends equally far from 0 put 0 in the middle, where signed_colours is white.
  const ColourScale scale{-largest, largest, false};
  std::vector<SmallMapRow> maps;
  for (int s = 0; s < 3; ++s) {
    const std::vector<analysis::Modes>& modes = grid.analysis.runs[s].modes;
    SmallMapRow row{record::solver_name(record.runs[s].solver), {}};
    for (const analysis::Modes& at : modes) {
      double worst = 0;
      for (float e : at.error) worst = std::max(worst, double(std::fabs(e)));
      // The last map is told by its address, so at must stay a reference; a copy would never
      // match.
      SmallMap map{iteration_label(at, &at == &modes.back()), scientific(worst), {}};
      for (float e : at.error) map.cells.push_back(scale.cell(e));  // row J = 2 at the top
      row.maps.push_back(std::move(map));
    }
    maps.push_back(std::move(row));
  }
  std::vector<std::string> caption = {
      "Each map: x_k - x* over the unknowns as the grid lies, row J = 2 at the top, on one",
      "linear scale; below it, its largest |x_k - x*|. k counts sweeps, or the conjugate",
      "gradient's steps (its iterations on the screen are its steps plus one); the last map",
      "of a row is the run's stop."};
  caption.insert(caption.end(), without.begin(), without.end());
  return small_maps(heading, maps, columns, rows, scale, signed_colours(), "x_k - x*", caption);
}

}  // namespace pictures
