// The discretisation picture: |x* - u| at each node, the largest at its
// node and starred, the interior boxed, a thin grid drawn wider.
#include "pictures/discretisation_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysed_grid.h"
#include "svg_reading.h"

namespace {

constexpr svg_reading::Rgb kZero{200, 200, 200};

TEST(DiscretisationPicture, TheLargestStarredAndTheInteriorBoxed) {
  const analysis::AnalysedGrid& grid = analysed({80, 80}).grid;
  const analysis::Discretisation& d = *grid.analysis.discretisation;
  const std::string svg = pictures::discretisation_svg(grid);
  const auto shown = svg_reading::images(svg);
  ASSERT_EQ(shown.size(), 3u) << "the nodes, the colour bar and the swatch of 0";
  const svg_reading::Image& nodes = shown[0];
  // The lightest of the scale's colours that the picture shows.
  svg_reading::Rgb lightest{0, 0, 0};
  for (const svg_reading::Rgb& pixel : nodes.pixels)
    if (pixel != kZero && pixel.red + pixel.green > lightest.red + lightest.green) lightest = pixel;
  EXPECT_EQ(nodes.at((d.at_I - 0.5) / 80, (d.at_J - 0.5) / 80), lightest);
  EXPECT_EQ(nodes.at(0.001, 0.5), kZero) << "the boundary is the grid's own";
  // The star at the largest's node (the star and the image each placed to a
  // tenth of a point).
  bool starred = false;
  for (const auto& group : svg_reading::markers(svg, "#000000"))
    for (const svg_reading::Point& star : group)
      starred = starred ||
                (std::fabs(star.x - (nodes.x + (d.at_I - 0.5) / 80 * nodes.width)) < 0.15 &&
                 std::fabs(star.y - (nodes.y + (d.at_J - 0.5) / 80 * nodes.height)) < 0.15);
  EXPECT_TRUE(starred);
  // The box of the nodes a quarter of each side in: columns and rows 21 to 60.
  const auto box = svg_reading::lines(svg, "#000000", "1.00");
  ASSERT_EQ(box.size(), 1u);
  ASSERT_EQ(box[0].size(), 5u);
  EXPECT_NEAR(box[0][0].x, nodes.x + 20.0 / 80 * nodes.width, 0.15);
  EXPECT_NEAR(box[0][2].x, nodes.x + 60.0 / 80 * nodes.width, 0.15);
  EXPECT_TRUE(svg_reading::shows(svg,
                                 "Largest 7.2e-03 at [78, 2] (the star), rms 2.7e-04; largest "
                                 "3.1e-05 inside the dashed box,"));
}

TEST(DiscretisationPicture, AThinGridDrawnWider) {
  const auto shown = svg_reading::images(pictures::discretisation_svg(analysed({80, 3}).grid));
  ASSERT_FALSE(shown.empty());
  EXPECT_DOUBLE_EQ(shown[0].width, 300);
  EXPECT_DOUBLE_EQ(shown[0].height, 50);
}

}  // namespace
