// The raster images inside a picture: node values as an indexed PNG, light
// and without seams, written into the SVG text as a data URI.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pictures {

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// "data:image/png;base64,..." of `width` by `height` pixels, row by row from
// the top, each the index of its colour among `colours`: a palette of only
// the colours used, in the order of `colours` (neighbouring values have
// neighbouring indices, which the PNG filters take out), at 1, 2 or 4 bits
// a pixel where that holds them, each row by the filter that makes it
// nearest zero, and nothing else in it.
std::string png_data(int width, int height, std::span<const std::uint8_t> pixels,
                     std::span<const Rgb> colours);

}  // namespace pictures
