// Rows of small maps: their areas, square cells until a grid is thin, and
// every map on the one scale, in its row, with its labels.
#include "pictures/small_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "svg_reading.h"

namespace {

// The longer side takes the full 64 and the shorter one follows the cell ratio, until that would
// make it less than a sixth of the longer.
TEST(SmallMaps, CellsSquareUntilTheGridIsThin) {
  struct Case {
    int columns, rows;
    double width, height;
  };
  // 20 by 10 keeps square cells, 64 * 10 / 20 = 32. For 78 by 10 they would give 64 * 10 / 78,
  // about 8.2, so the height is held at 64 / 6, about 10.7.
  const Case kCases[] = {{78, 78, 64, 64},      {20, 10, 64, 32},       {78, 1, 64, 64.0 / 6},
                         {1, 78, 64.0 / 6, 64}, {78, 10, 64, 64.0 / 6}, {1, 1, 64, 64}};
  for (const Case& c : kCases) {
    const pictures::Area area = pictures::small_map_area(c.columns, c.rows, 64);
    EXPECT_DOUBLE_EQ(area.width, c.width) << c.columns << " by " << c.rows;
    EXPECT_DOUBLE_EQ(area.height, c.height) << c.columns << " by " << c.rows;
  }
}

TEST(SmallMaps, EveryMapOnTheOneScaleInItsRow) {
  using pictures::SmallMap;
  // Cells of 2 by 3 maps, row by row from the top: the scale's ends and
  // its middle.
  const std::vector<std::uint8_t> low(6, 0), high(6, pictures::kSteps - 1);
  // Each pair is one row of two cells, so the colour changes only from top to bottom, and a map
  // drawn upside down would swap the two ends.
  const std::vector<std::uint8_t> mixed = {
      0, 0, 120, 120, pictures::kSteps - 1, pictures::kSteps - 1};
  // The mixed cells stand in both rows, so the same checks show that a map's colours do not depend
  // on its row. The images read back are 0 to 2 for the first row, 3 for the second and 4 for the
  // bar.
  const pictures::SmallMapRow rows[] = {
      {"first",
       {SmallMap{"k = 0", "a", low}, SmallMap{"k = 1", "b", mixed},
        SmallMap{"stop: 2", "c", high}}},
      {"second", {SmallMap{"stop: 0", "d", mixed}}}};
  const pictures::ColourScale scale{-1, 1, false};
  const std::string caption[] = {"the caption"};
  const std::string svg =
      pictures::small_maps("Maps", rows, 2, 3, scale, pictures::signed_colours(), "e", caption);
  const std::vector<svg_reading::Image> images = svg_reading::images(svg);
  ASSERT_EQ(images.size(), 5u) << "four maps and the colour bar";
  auto colour = [](std::uint8_t step) {
    const pictures::Rgb c = pictures::signed_colours()[step];
    return svg_reading::Rgb{c.red, c.green, c.blue};
  };
  EXPECT_EQ(images[0].at(0.5, 0.5), colour(0));
  EXPECT_EQ(images[2].at(0.5, 0.5), colour(pictures::kSteps - 1));
  // Heights 0.1, 0.5 and 0.9 fall well inside the three rows of cells, clear of their edges at 1/3
  // and 2/3.
  for (int map : {1, 3}) {
    EXPECT_EQ(images[map].at(0.25, 0.1), colour(0)) << map;
    EXPECT_EQ(images[map].at(0.75, 0.5), colour(120)) << map;
    EXPECT_EQ(images[map].at(0.75, 0.9), colour(pictures::kSteps - 1)) << map;
    EXPECT_NEAR(images[map].width / images[map].height, 2.0 / 3, 1e-3) << map;
  }
  EXPECT_EQ(images[1].y, images[0].y) << "a row's maps side by side";
  EXPECT_GT(images[1].x, images[0].x + images[0].width);
  // Page y grows downwards, so the greater y is the lower map.
  EXPECT_GT(images[3].y, images[0].y + images[0].height) << "the second row below the first";
  EXPECT_EQ(images[3].x, images[0].x);
  for (const char* words :
       {"Maps", "first", "second", "k = 0", "stop: 2", "a", "d", "the caption", "e"})
    EXPECT_TRUE(svg_reading::shows(svg, words)) << words;
}

}  // namespace
