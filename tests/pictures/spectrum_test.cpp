// The spectrum picture.
#include "pictures/spectrum.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

// The energy error lies under its bound 2 q^k ||e_0||_A at every step;
// every Ritz value, and every eigenvalue of the operator in the rug at the
// right, lies between the operator's extreme eigenvalues, drawn as lines.
TEST(Pictures, TheConjugateGradientInItsOwnNorm) {
  for (const Shape g : {Shape{25, 25}, Shape{80, 3}}) {
    const analysis::AnalysedGrid& grid = analysed(g).grid;
    const std::string svg = pictures::spectrum_svg(grid);
    const auto energy = svg_reading::lines(svg, kHestenesStiefel, kMeasured);
    const auto bound = svg_reading::lines(svg, kInk, kPrediction);
    ASSERT_FALSE(energy.empty() || bound.empty()) << named(g);
    // Both drawn from step 0 to the last; at each step, on the lines drawn.
    const std::size_t n = grid.analysis.runs[2].energy_error_history.size();
    EXPECT_LE(energy[0].size(), n) << named(g);
    EXPECT_NEAR(bound[0].front().x, energy[0].front().x, 0.05) << named(g);
    EXPECT_NEAR(bound[0].back().x, energy[0].back().x, 0.05) << named(g);
    for (std::size_t k = 0; k < n; ++k) {
      const double x = svg_reading::x_of(energy[0], k, n);
      EXPECT_GT(svg_reading::y_at(energy[0], x), svg_reading::y_at(bound[0], x))
          << named(g) << " step " << k << ": below the bound";
    }

    const auto lambdas = svg_reading::lines(svg, kInk, kLevel);
    ASSERT_EQ(lambdas.size(), 3u) << "lambda_min, lambda_max and the legend's sample";
    const double lambda_min = lambdas[0][0].y, lambda_max = lambdas[1][0].y;
    ASSERT_GT(lambda_min, lambda_max) << "lambda_min below on the page";
    std::vector<svg_reading::Point> ritz;  // the largest group of the solver's markers
    for (const auto& group : svg_reading::markers(svg, kHestenesStiefel))
      if (group.size() > ritz.size()) ritz = group;
    std::size_t values = 0;
    for (const auto& at : grid.analysis.runs[2].ritz_values) values += at.size();
    ASSERT_GT(ritz.size(), grid.analysis.runs[2].ritz_values.size()) << named(g) << ": more than the extremes";
    ASSERT_LE(ritz.size(), values) << named(g);
    const auto rug = svg_reading::markers(svg, kInk);
    ASSERT_FALSE(rug.empty());
    for (const std::vector<svg_reading::Point>* points : {&std::as_const(ritz), &rug[0]})
      for (const svg_reading::Point& p : *points) {
        EXPECT_LE(p.y, lambda_min + 3) << named(g);  // a marker's centre, within its size
        EXPECT_GE(p.y, lambda_max - 3) << named(g);
      }
  }
}

}  // namespace
