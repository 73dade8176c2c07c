// Images of node values and their colour bars.
#include "pictures/node_image.h"

#include <string>
#include <utility>
#include <vector>

#include "pictures/text.h"

namespace pictures {

// Sizes a plot area for a grid, paints values into it as coloured cells, and draws the bar that
// explains the colours. A caller takes the area first and passes one ColourScale and palette to
// both the image and its bar, so that they agree. At a longest side of 480, a grid of 100 by 10
// has cells of 4.8 points; its height of 48 is raised to 60, and the cells are no longer square.
Area node_area(const record::Grid& grid, double longest) {
  const double cell = longest / std::max(grid.nx, grid.ny);
  return {std::max(cell * grid.nx, kLeastSide), std::max(cell * grid.ny, kLeastSide)};
}

void node_image(Canvas& canvas, const record::Grid& grid, std::span<const double> values,
                const ColourScale& scale, double left, double top, Area area,
                std::span<const Rgb> colours) {
  canvas.viewport(left, top, left + area.width, top + area.height);
  // The half-node margins put each node at the middle of its cell, and the reversed y limits make
  // J grow downwards.
  canvas.window(0.5, grid.nx + 0.5, grid.ny + 0.5, 0.5);
  std::vector<std::uint8_t> cells;
  for (double value : values) cells.push_back(scale.cell(value));
  // A block of pixels a cell, the image's longer side 240 pixels or more.
  const int block = (240 + std::max(grid.nx, grid.ny) - 1) / std::max(grid.nx, grid.ny);
  // The block is rounded up: 100 nodes give 3 pixels each, 300 in all, and 240 nodes or more give
  // 1.
  canvas.image(canvas.at(0.5, 0.5), canvas.at(grid.nx + 0.5, grid.ny + 0.5), grid.nx, grid.ny,
               cells, colours, block);
  // Ticks on labelled nodes only: the cells show the others.
  canvas.pls().box("bcnt", whole_step(grid.nx, area.width), 0, "bcntv",
                   whole_step(grid.ny, area.height), 0);
  axis_words(canvas, "column I", "row J", 3.4);
}

void colour_bar(Canvas& canvas, const ColourScale& scale, const char* label, double left,
                double top, double bottom, std::span<const Rgb> colours) {
  constexpr double kWidth = 16, kLabelGap = 6;
  plstream& pls = canvas.pls();
  canvas.viewport(left, top, left + kWidth, bottom);
  canvas.window(0, 1, scale.low, scale.high);
  std::vector<std::uint8_t> cells;
  // One cell for each colour step, the highest first because an image is filled from the top.
  for (int step = kSteps - 1; step >= 0; --step) cells.push_back(static_cast<std::uint8_t>(step));
  canvas.image(canvas.at(0, scale.high), canvas.at(1, scale.low), 1, kSteps, cells, colours);
  if (!scale.logarithmic) {
    // Ticks inside the bar, the values to its right clear of them.
    pls.box("bc", 0, 0, "bcmtv", 0, 0);
  } else {
    pls.box("bc", 0, 0, "bct", 1, 0);
    // The labels' places are worked out while the bar's window is in force; after page_window()
    // the same calls to at() would no longer follow the scale. A scale from -3 to 0 gives "<=
    // 1e-3", "1e-2", "1e-1" and "1e0".
    std::vector<std::pair<PagePoint, std::string>> labels;
    for (double decade = scale.low; decade <= scale.high; ++decade) {
      const std::string power = "1e" + std::to_string(static_cast<int>(decade));
      labels.push_back({canvas.at(1, decade), decade == scale.low ? "<= " + power : power});
    }
    const PagePoint swatch = {left, bottom + 14};
    canvas.page_window();
    for (const auto& [at, words] : labels) pls.ptex(at.x + kLabelGap, at.y, 1, 0, 0, words.c_str());
    const std::uint8_t zero[1] = {kZeroCell};
    canvas.image(swatch, {swatch.x + kWidth, swatch.y + kWidth}, 1, 1, zero, value_colours());
    const PLFLT x[5] = {swatch.x, swatch.x + kWidth, swatch.x + kWidth, swatch.x, swatch.x};
    const PLFLT y[5] = {swatch.y, swatch.y, swatch.y + kWidth, swatch.y + kWidth, swatch.y};
    pls.line(5, x, y);
    pls.ptex(swatch.x + kWidth + kLabelGap, swatch.y + kWidth / 2, 1, 0, 0, "0");
    // Moves the end down past the swatch, so the label below clears it: 52 points under the bar
    // here, 22 under a linear one.
    bottom = swatch.y + kWidth;
  }
  canvas.page_window();
  pls.ptex(left + kWidth / 2, bottom + 22, 1, 0, 0.5, label);
}

}  // namespace pictures
