// Node images as PNG data: the pixels' colours come back, and the image
// carries only the colours it uses, at fewer bits a pixel when few are.
#include "pictures/png_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "svg_reading.h"

namespace {

// The colours a PNG file's palette holds, from the length of its PLTE
// chunk, and its bits a pixel.
struct Palette {
  std::size_t colours = 0;
  int depth = 0;
};
Palette palette_of(const std::string& file) {
  Palette palette;
  palette.depth = static_cast<std::uint8_t>(file[24]);  // IHDR's bit depth
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::size_t length = static_cast<std::uint8_t>(file[at]) << 24 |
                               static_cast<std::uint8_t>(file[at + 1]) << 16 |
                               static_cast<std::uint8_t>(file[at + 2]) << 8 |
                               static_cast<std::uint8_t>(file[at + 3]);
    if (file.substr(at + 4, 4) == "PLTE") palette.colours = length / 3;
    at += 12 + length;
  }
  return palette;
}

TEST(PngImage, OnlyTheColoursUsed) {
  std::vector<pictures::Rgb> colours;
  for (int c = 0; c < 256; ++c)
    colours.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c), 7});
  struct Case {
    std::vector<std::uint8_t> pixels;  // 4 by 2
    std::size_t used;
    int depth;
  };
  const Case cases[] = {{{200, 200, 3, 3, 200, 3, 200, 3}, 2, 1},
                        {{9, 8, 7, 6, 5, 4, 3, 2}, 8, 4},
                        {{255, 0, 255, 0, 1, 1, 1, 1}, 3, 2}};
  for (const Case& c : cases) {
    const std::string data = pictures::png_data(4, 2, c.pixels, colours);
    const std::string file = svg_reading::from_base64(data.substr(data.find(',') + 1));
    const Palette palette = palette_of(file);
    EXPECT_EQ(palette.colours, c.used);
    EXPECT_EQ(palette.depth, c.depth);
    const std::string svg = "<image x=\"0\" y=\"0\" width=\"4\" height=\"2\" href=\"" + data + "\"/>";
    const std::vector<svg_reading::Image> images = svg_reading::images(svg);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(images[0].pixels.size(), c.pixels.size());
    for (std::size_t i = 0; i < c.pixels.size(); ++i) {
      const pictures::Rgb& want = colours[c.pixels[i]];
      EXPECT_EQ(images[0].pixels[i], (svg_reading::Rgb{want.red, want.green, want.blue})) << i;
    }
  }
}

}  // namespace
