// Images of node values, in the map and the error picture: whole nodes on
// the axes, square cells whatever the grid's shape, and a colour bar clear
// of its labels.
#include "pictures/node_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "made_grid.h"
#include "pictures/error.h"
#include "pictures/map.h"
#include "svg_reading.h"

namespace {

// The node axes label whole nodes only, the cells are square unless the
// grid is so thin that its shorter side would be below kLeastSide (it is
// then stretched to it), and the colour bar's labels stand clear of the bar.
TEST(Pictures, WholeNodesSquareCellsAndClearLabels) {
  const std::vector<float> history[3] = {{1.0f, 0.1f}, {1.0f, 0.1f}, {1.0f, 0.1f}};
  for (const auto& [nx, ny] : {std::pair{3, 3}, {3, 80}, {80, 3}, {4, 6}, {17, 17}}) {
    const std::string name = std::to_string(nx) + " by " + std::to_string(ny);
    analysis::AnalysedGrid grid = made(nx, ny, {0, 0, 0}, history);
    for (int k = 0; k < nx * ny; ++k)
      grid.analysis.exact[k] = 0.5 + 1e-3 * (k % 7);  // errors of every size
    const std::string map = pictures::map_svg(grid), errors = pictures::error_svg(grid);
    for (const std::string* svg : {&map, &errors}) {
      const svg_reading::Image nodes = svg_reading::images(*svg).at(0);
      const double longest = std::max(nodes.width, nodes.height);
      const double across = std::max(longest * nx / std::max(nx, ny), pictures::kLeastSide);
      const double down = std::max(longest * ny / std::max(nx, ny), pictures::kLeastSide);
      EXPECT_NEAR(nodes.width / nodes.height, across / down, 0.01) << name;
      EXPECT_EQ(nodes.columns % nx, 0) << name << ": a block of pixels a node";
      EXPECT_EQ(nodes.columns / nx, nodes.rows / ny) << name;
    }
    const std::vector<svg_reading::Image> shown = svg_reading::images(errors);
    const svg_reading::Image& bar = shown.at(3);
    const svg_reading::Image& signed_bar = shown.at(5);
    for (const svg_reading::Text& text : svg_reading::texts(errors)) {
      if (text.words.find("1e") != std::string::npos) {
        EXPECT_GE(text.x, bar.x + bar.width + 4) << name << ": " << text.words;
        continue;
      }
      if (text.x >= signed_bar.x) continue;  // the signed bar's values
      // Any other number is a node's, a whole one on the grid.
      if (text.words.empty() || text.words.find_first_not_of("0123456789.-") != std::string::npos)
        continue;
      EXPECT_EQ(text.words.find('.'), std::string::npos) << name << ": " << text.words;
      EXPECT_LE(std::stoi(text.words), std::max(nx, ny)) << name;
    }
  }
}

}  // namespace
