// The snapshots picture: the error signed, on one scale for every map, the
// rough start and the conjugate gradient's small end.
#include "pictures/snapshots.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "svg_reading.h"

namespace {

TEST(SnapshotsPicture, TheErrorSignedOnOneScale) {
  const analysis::AnalysedGrid& grid = analysed({80, 80}).grid;
  const std::string svg = pictures::snapshots_svg(grid);
  const auto shown = svg_reading::images(svg);
  std::size_t maps = 0;
  for (const analysis::RunAnalysis& run : grid.analysis.runs) maps += run.modes.size();
  ASSERT_EQ(shown.size(), maps + 1) << "a map an entry and the colour bar";
  // The start's error is -x*: near -1 by the sides at 1 (row J = 2 at the
  // top, column I = 2 at the left), near 0 by the sides at 0.
  const svg_reading::Rgb by_ones = shown[0].at(0.01, 0.01), by_zeros = shown[0].at(0.99, 0.99);
  EXPECT_LT(by_ones.red, 30);
  EXPECT_GT(by_ones.blue, 100);
  EXPECT_GT(std::min({by_zeros.red, by_zeros.green, by_zeros.blue}), 230);
  // The conjugate gradient's stop, 0.0043 at its worst, is white on it.
  const svg_reading::Image& cg = shown[maps - 1];
  for (const svg_reading::Rgb& pixel : cg.pixels)
    ASSERT_GT(std::min({pixel.red, pixel.green, pixel.blue}), 240);
  for (const char* words : {"1.5e-01", "4.3e-03", "stop: 1033", "x_k - x*", "0.5", "-0.5"})
    EXPECT_TRUE(svg_reading::shows(svg, words)) << words;
}

TEST(SnapshotsPicture, ThinGridsInBandsOneCanSee) {
  for (const Shape g : {Shape{80, 3}, Shape{3, 80}}) {
    const auto shown = svg_reading::images(pictures::snapshots_svg(analysed(g).grid));
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(std::min(shown[0].width, shown[0].height), 10) << named(g);
    EXPECT_GE(std::max(shown[0].width, shown[0].height), 60) << named(g);
  }
}

}  // namespace
