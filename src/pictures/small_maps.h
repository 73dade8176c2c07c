// Small multiples: rows of small maps, each a rectangle of cells coloured
// on one scale for all, labelled above and below, with the scale's colour
// bar at the right. A map keeps its cells square unless its grid is long
// and thin, when its short side is drawn wider, so that a 78 by 1 map
// stays a band one can see.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/node_image.h"

namespace pictures {

struct SmallMap {
  std::string above, below;         // the labels
  std::vector<std::uint8_t> cells;  // row by row from the top
};

struct SmallMapRow {
  std::string name;  // at its left
  std::vector<SmallMap> maps;
};

// The picture: its heading, rows of maps of `columns` by `rows` cells in
// `colours`, the colour bar of `scale` labelled `bar_label`, and caption
// lines below.
std::string small_maps(const std::string& heading, std::span<const SmallMapRow> rows, int columns,
                       int cell_rows, const ColourScale& scale, std::span<const Rgb> colours,
                       const char* bar_label, std::span<const std::string> caption);

// The area of a map of `columns` by `rows` cells, its longer side
// `longest`, its shorter at least a sixth of that.
Area small_map_area(int columns, int rows, double longest);

}  // namespace pictures
