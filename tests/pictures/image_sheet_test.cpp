// A picture's images from one sheet a palette: read back through their
// viewports, each image's pixels are its cells' colours, block by block,
// as they are when it is drawn alone; and a smoothing viewer finds its edge
// colours repeated around it in the sheet.
#include "pictures/image_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svg_reading.h"

namespace {

std::vector<pictures::Rgb> palette(int shift) {
  std::vector<pictures::Rgb> colours;
  for (int c = 0; c < 40; ++c)
    colours.push_back({static_cast<std::uint8_t>(6 * c), static_cast<std::uint8_t>(shift + c), 9});
  return colours;
}

pictures::PlacedImage image(int columns, int rows, int block, int seed, int shift) {
  pictures::PlacedImage placed{10.0 * seed, 20, 30, 40, columns, rows, block, {}, palette(shift)};
  for (int k = 0; k < columns * rows; ++k)
    placed.cells.push_back(static_cast<std::uint8_t>((k * 7 + seed * 3) % 40));
  return placed;
}

// The colours an image shows, drawn alone: its cells, `block` pixels each way.
std::vector<svg_reading::Rgb> expected(const pictures::PlacedImage& image) {
  std::vector<svg_reading::Rgb> pixels;
  for (int y = 0; y < image.rows * image.block; ++y)
    for (int x = 0; x < image.columns * image.block; ++x) {
      const pictures::Rgb c =
          image.colours[image.cells[static_cast<std::size_t>(y / image.block * image.columns + x / image.block)]];
      pixels.push_back({c.red, c.green, c.blue});
    }
  return pixels;
}

TEST(ImageSheet, EachImageShowsItsOwnCells) {
  // Three of one palette, of different sizes; one of another palette between them.
  const std::vector<pictures::PlacedImage> images = {image(3, 2, 2, 1, 0), image(5, 5, 1, 2, 0),
                                                     image(2, 3, 1, 3, 100), image(1, 40, 1, 4, 0)};
  const std::string svg = "<svg>" + pictures::placed_images(images) + "</svg>";
  std::size_t files = 0;
  for (std::size_t at = svg.find("data:image/png"); at != std::string::npos;
       at = svg.find("data:image/png", at + 1))
    ++files;
  EXPECT_EQ(files, 2u) << "a sheet for the three of one palette, the other alone";
  const std::vector<svg_reading::Image> shown = svg_reading::images(svg);
  ASSERT_EQ(shown.size(), images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(shown[i].columns, images[i].columns * images[i].block) << i;
    EXPECT_EQ(shown[i].rows, images[i].rows * images[i].block) << i;
    EXPECT_EQ(shown[i].pixels, expected(images[i])) << i;
    EXPECT_DOUBLE_EQ(shown[i].x, images[i].x) << i;
    EXPECT_DOUBLE_EQ(shown[i].height, images[i].height) << i;
  }
  // Around the first image in the sheet: its first row above it, its last
  // below it, its last column to its right.
  const std::size_t sheet_at = svg.find("<image id=");
  ASSERT_NE(sheet_at, std::string::npos);
  const svg_reading::Image sheet =
      svg_reading::png_of_data_uri(svg_reading::attribute(svg, sheet_at, "href"));
  const auto at = [&](int x, int y) { return sheet.pixels.at(static_cast<std::size_t>(y * sheet.columns + x)); };
  const std::vector<svg_reading::Rgb> first = expected(images[0]);
  const int width = 6, height = 4;
  for (int x = 0; x < width; ++x) {
    EXPECT_EQ(at(x, 0), first[static_cast<std::size_t>(x)]) << x;
    EXPECT_EQ(at(x, height + 1), first[static_cast<std::size_t>((height - 1) * width + x)]) << x;
  }
  for (int y = 0; y < height; ++y)
    EXPECT_EQ(at(width, y + 1), first[static_cast<std::size_t>(y * width + width - 1)]) << y;
}

}  // namespace
