// The sine-mode picture: a map a modes' entry, the smooth mode left alone
// at Gauss-Seidel's stop, the shares below, and a grid without modes.
#include "pictures/mode_energies.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "svg_reading.h"

namespace {

constexpr svg_reading::Rgb kLowest{68, 1, 84};  // the scale's lowest colour

TEST(ModesPicture, TheSmoothModeLeftAtTheStop) {
  const analysis::AnalysedGrid& grid = analysed({80, 80}).grid;
  const std::string svg = pictures::modes_svg(grid);
  const auto shown = svg_reading::images(svg);
  std::size_t maps = 0;
  for (const analysis::RunAnalysis& run : grid.analysis.runs) maps += run.modes.size();
  ASSERT_EQ(shown.size(), maps + 2) << "a map an entry, the colour bar and the swatch of 0";
  // Gauss-Seidel's last map: mode (1, 1) at the bottom left, the rough
  // modes at the top right fallen below the scale.
  const svg_reading::Image& stop = shown[grid.analysis.runs[0].modes.size() - 1];
  EXPECT_EQ(stop.columns, stop.rows);
  EXPECT_EQ(stop.at(0.99, 0.01), kLowest);
  EXPECT_NE(stop.at(0.001, 0.999), kLowest);
  // Its start: the rough modes hold some of the error.
  EXPECT_NE(shown[0].at(0.7, 0.3), kLowest);
  for (const char* words : {"stop: 1033", "stop: 475", "stop: 112", "k = 1024", "99.6 %", "2.80 %",
                            "47.4 %", "c_ij^2", "<= 1e-12"})
    EXPECT_TRUE(svg_reading::shows(svg, words)) << words;
}

TEST(ModesPicture, ThinGridsInBandsOneCanSee) {
  for (const Shape g : {Shape{80, 3}, Shape{3, 80}}) {
    const auto shown = svg_reading::images(pictures::modes_svg(analysed(g).grid));
    ASSERT_FALSE(shown.empty());
    EXPECT_GE(std::min(shown[0].width, shown[0].height), 10) << named(g);
  }
}

TEST(ModesPicture, WithoutModesSaysWhy) {
  analysis::AnalysedGrid grid = analysed({10, 10}).grid;
  for (analysis::RunAnalysis& run : grid.analysis.runs)
    run.modes.clear(), run.replay_matches = false;
  const std::string svg = pictures::modes_svg(grid);
  EXPECT_TRUE(svg_reading::images(svg).empty());
  EXPECT_TRUE(svg_reading::shows(
      svg, "Gauss-Seidel: its replay did not end on its solution, so no true errors"));
}

}  // namespace
