// A picture's raster images, those of one palette drawn from one PNG: a
// sheet of them one under another, each shown through a viewport onto its
// own part, so that a picture of many small maps carries one palette and
// one file's header, not one for each map.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pictures/png_image.h"

namespace pictures {

struct PlacedImage {
  double x, y, width, height;  // where it stands on the page, in points
  int columns, rows;           // its cells, each `block` pixels square
  int block;
  std::vector<std::uint8_t> cells;  // row by row from the top, indices into `colours`
  std::vector<Rgb> colours;
};

// The images as SVG elements, in their order: one alone in its palette an
// <image>, others a viewport (<svg viewBox>) onto their sheet, which is
// defined before them. In the sheet each map has a row of pixels above and
// below it and a column at its right repeating its edge, so that a viewer
// that smooths what it enlarges shows no colour of its neighbour there.
std::string placed_images(std::span<const PlacedImage> images);

}  // namespace pictures
