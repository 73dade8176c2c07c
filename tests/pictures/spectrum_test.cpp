// The spectrum picture.
#include "pictures/spectrum.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

// The Ritz values lie between the interior operator's extreme eigenvalues,
// drawn as lines, and end close to them.
TEST(Pictures, TheRitzValuesWithinTheSpectrum) {
  const analysis::AnalysedGrid& grid = analysed({25, 25}).grid;
  const std::string svg = pictures::spectrum_svg(grid);
  const auto lambdas = svg_reading::lines(svg, kInk, kLevel);
  ASSERT_EQ(lambdas.size(), 3u) << "lambda_min, lambda_max and the legend's sample";
  const double lambda_min = lambdas[0][0].y, lambda_max = lambdas[1][0].y;
  ASSERT_GT(lambda_min, lambda_max) << "lambda_min below on the page";
  const auto ritz = svg_reading::lines(svg, kHestenesStiefel, kMeasured);
  ASSERT_GE(ritz.size(), 2u);
  const std::size_t steps = grid.analysis.runs[2].ritz_max.size();
  ASSERT_EQ(ritz[0].size(), steps);
  ASSERT_EQ(ritz[1].size(), steps);
  for (std::size_t k = 0; k < steps; ++k) {
    EXPECT_GE(ritz[0][k].y, lambda_max - 0.02) << "ritz_max " << k;
    EXPECT_LE(ritz[1][k].y, lambda_min + 0.02) << "ritz_min " << k;
  }
  EXPECT_NEAR(ritz[0].back().y, lambda_max, 1) << "ritz_max ends near lambda_max";
  EXPECT_NEAR(ritz[1].back().y, lambda_min, 1) << "ritz_min ends near lambda_min";
}

}  // namespace
