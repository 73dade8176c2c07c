// Sheets of a picture's images.
#include "pictures/image_sheet.h"

#include <algorithm>
#include <cmath>

#include "pictures/path_data.h"

namespace pictures {
namespace {

// A cell image's pixels, `width` of them a row (the cells' own and then
// the last one's repeated), with a copy of its first row above it and of
// its last below it.
void append_pixels(const PlacedImage& image, std::size_t width, std::vector<std::uint8_t>& sheet) {
  const std::size_t block = static_cast<std::size_t>(image.block);
  const std::size_t columns = static_cast<std::size_t>(image.columns);
  std::vector<std::uint8_t> row(width);
  for (std::size_t r = 0; r < static_cast<std::size_t>(image.rows); ++r) {
    for (std::size_t c = 0; c < columns; ++c)
      std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(c * block), block, image.cells[r * columns + c]);
    // Fills the rest of the row with the last cell. With 3 columns, a block of 2 and a width of 9,
    // pixels 0 to 5 are the cells' own and 6 to 8 repeat the third cell. The caller's width is at
    // least one more than columns * block, so there is a repeated pixel even for the widest map.
    // An image needs one column or more, or the index here would wrap.
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(columns * block), row.end(),
              image.cells[r * columns + columns - 1]);
    // The first and the last row each get one copy more, so an image adds rows * block + 2 pixel
    // rows: 10 for 2 rows of block 4. A single row is both first and last and gets both extras.
    const int copies = static_cast<int>(block) + (r == 0) + (r + 1 == static_cast<std::size_t>(image.rows));
    for (int copy = 0; copy < copies; ++copy) sheet.insert(sheet.end(), row.begin(), row.end());
  }
}

// Each name after the first starts with the quote that closes the value before it, and the return
// closes the last. The text starts with a space, so it can follow a tag's name directly.
std::string placement(const PlacedImage& image) {
  std::string text;
  for (const auto& [name, value] : {std::pair{" x=\"", image.x}, {"\" y=\"", image.y},
                                    {"\" width=\"", image.width}, {"\" height=\"", image.height}}) {
    text += name;
    append_tenths(text, value);
  }
  return text + "\"";
}

// Keeps the cells' edges sharp where a viewer enlarges the pixels.
constexpr const char* kCrisp = " style=\"image-rendering:pixelated\"";

}  // namespace

std::string placed_images(std::span<const PlacedImage> images) {
  // Each image's sheet (by its palette), and where its cells start in it.
  std::vector<const std::vector<Rgb>*> palettes;
  std::vector<std::size_t> sheet_of(images.size()), top_of(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Palettes are compared by their colours, not by address, so equal copies share a sheet:
    // palettes A, B, A give sheets 0, 1, 0. The index must be taken before the push_back below,
    // which can invalidate the iterators; for a new palette it is already the place the palette is
    // about to take.
    const auto same = std::ranges::find_if(
        palettes, [&](const std::vector<Rgb>* palette) { return *palette == images[i].colours; });
    sheet_of[i] = static_cast<std::size_t>(same - palettes.begin());
    if (same == palettes.end()) palettes.push_back(&images[i].colours);
  }
  std::string defined, shown;
  std::vector<std::size_t> count(palettes.size());
  for (std::size_t i = 0; i < images.size(); ++i) ++count[sheet_of[i]];
  for (std::size_t s = 0; s < palettes.size(); ++s) {
    // A palette with a single image gets no sheet, so the ids in the output can have gaps, such as
    // s1 without s0. The loop that shows the images makes the same test and must keep agreeing
    // with this one.
    if (count[s] < 2) continue;
    std::size_t width = 0, height = 0;
    for (std::size_t i = 0; i < images.size(); ++i)
      if (sheet_of[i] == s)
        width = std::max(width, static_cast<std::size_t>(images[i].columns * images[i].block) + 1);
    std::vector<std::uint8_t> sheet;
    for (std::size_t i = 0; i < images.size(); ++i) {
      if (sheet_of[i] != s) continue;
      // The map's own pixels start one row below the sheet's present end, after the copy of its
      // first row. Two maps of 10 rows at block 4 take 42 pixel rows each, so their tops are 1 and
      // 43.
      top_of[i] = height + 1;
      append_pixels(images[i], width, sheet);
      height = sheet.size() / width;
    }
    defined += "<image id=\"s" + std::to_string(s) + "\" width=\"" + std::to_string(width) +
               "\" height=\"" + std::to_string(height) + "\"" + kCrisp + " href=\"" +
               png_data(static_cast<int>(width), static_cast<int>(height), sheet, *palettes[s]) +
               "\"/>";
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    const PlacedImage& image = images[i];
    const int width = image.columns * image.block, height = image.rows * image.block;
    // An image alone has no neighbour in its PNG, so its pixels are written without the repeated
    // edges.
    if (count[sheet_of[i]] < 2) {
      std::vector<std::uint8_t> pixels;
      for (int r = 0; r < image.rows; ++r)
        for (int copy = 0; copy < image.block; ++copy)
          for (int x = 0; x < width; ++x)
            pixels.push_back(image.cells[static_cast<std::size_t>(r * image.columns + x / image.block)]);
      shown += "<image" + placement(image) + " preserveAspectRatio=\"none\"" + kCrisp + " href=\"" +
               png_data(width, height, pixels, image.colours) + "\"/>";
      continue;
    }
    // Stretched only where its cells are not square (a thin grid's); a
    // square one's placement, to a tenth of a point, is within that of it.
    const bool square = std::fabs(image.width * height - image.height * width) <
                        1e-3 * image.height * width;
    // The viewBox holds just the map's own pixels, with the repeated rows and column outside it: 3
    // columns by 2 rows at block 4, with its top at 43, give "0 43 12 8". The <use> draws the
    // whole sheet, and the inner <svg> clips it to that part.
    shown += "<svg" + placement(image) + " viewBox=\"0 " + std::to_string(top_of[i]) + " " +
             std::to_string(width) + " " + std::to_string(height) + "\"" +
             (square ? "" : " preserveAspectRatio=\"none\"") + "><use href=\"#s" +
             std::to_string(sheet_of[i]) + "\"/></svg>";
  }
  return (defined.empty() ? "" : "<defs>" + defined + "</defs>") + shown;
}

}  // namespace pictures
