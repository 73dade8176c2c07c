// The raster images inside a picture: node values as an 8-bit indexed PNG,
// light and without seams, written into the SVG text as a data URI.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pictures {

struct Rgb {
  std::uint8_t red, green, blue;
};

// "data:image/png;base64,..." of `width` by `height` pixels, row by row from
// the top, each the index of its colour among `colours`. Throws
// std::runtime_error with libpng's words when the image cannot be made.
std::string png_data(int width, int height, std::span<const std::uint8_t> pixels,
                     std::span<const Rgb> colours);

}  // namespace pictures
