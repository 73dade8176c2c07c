// The convergence picture: zeros on their floor, the runs' outcomes in the
// legend, a grid of no iteration, and the true errors and the prediction
// beside the stopping test.
#include "pictures/convergence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysed_grid.h"
#include "made_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

// How far a line drawn may stand from a value it shows, in points: its
// points written to a tenth, and a point left out where the line through
// its neighbours passes within a tenth of it.
constexpr double kSeen = 0.16;

using namespace picture_style;

// On the 3 by 3 grid Gauss-Seidel and the conjugate gradient end exact, at
// their second iteration.
TEST(Pictures, ZerosOnTheFloorAndInAColourOfTheirOwn) {
  const analysis::AnalysedGrid grid = assessed_grid({3, 3});
  ASSERT_EQ(grid.record.histories[0].back(), 0.0f);
  ASSERT_EQ(grid.record.histories[2].back(), 0.0f);

  const std::string convergence = pictures::convergence_svg(grid);
  EXPECT_TRUE(svg_reading::shows(convergence, "0")) << "the floor's label";
  const auto floor = svg_reading::lines(convergence, kFloor);
  ASSERT_EQ(floor.size(), 1u);
  const double floor_y = floor[0][0].y;
  // Each history, the first line in its colour, ends on the floor.
  for (const char* colour : {kGaussSeidel, kHestenesStiefel}) {
    const auto history = svg_reading::lines(convergence, colour).at(0);
    ASSERT_EQ(history.size(), 2u) << colour;
    EXPECT_NEAR(history[1].y, floor_y, 0.01) << colour;
    EXPECT_LT(history[0].y, floor_y - 20) << colour << ": its first measure above the floor";
  }
}

TEST(Pictures, TheLegendNamesEachRunsOutcome) {
  struct Case {
    int ifail[3];
    std::size_t iterations[3];
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {{0, 3, 0},
       {1033, 6400, 1},
       {"Gauss-Seidel ERRN: converged, 1033 iterations", "SOR ERRN: limit of 6400 reached",
        "Hestenes-Stiefel ERRN: converged, 1 iteration (0 steps plus one)"}},
      {{2, 1, 4},
       {48, 0, 7},
       {"Gauss-Seidel ERRN: broken off after 48", "SOR ERRN: matrix singular, after 0",
        "Hestenes-Stiefel ERRN: broken off after 7"}},
      {{0, 0, 2},
       {3, 3, 5},
       {"Gauss-Seidel ERRN: converged, 3 iterations", "Hestenes-Stiefel ERRN: matrix singular, after 5"}},
  };
  for (const Case& c : cases) {
    std::vector<float> histories[3];
    for (int s = 0; s < 3; ++s)
      for (std::size_t i = 0; i < c.iterations[s]; ++i) histories[s].push_back(1.0f / (i + 1));
    const std::string svg = pictures::convergence_svg(made(80, 80, c.ifail, histories));
    for (const std::string& words : c.words) EXPECT_TRUE(svg_reading::shows(svg, words)) << words;
    for (const char* entry : {"max |x - x*| at the run's end, on the same scale",
                              "stopping level: 5.0E-4 times the run's first ERRN",
                              "ERRN: for Gauss-Seidel and SOR the largest change of a node in a "
                              "sweep,",
                              "for Hestenes-Stiefel the largest recursive residual |r|; rho: the "
                              "theory's factor."})
      EXPECT_TRUE(svg_reading::shows(svg, entry)) << c.words[0] << ": " << entry;
  }
}

// A grid whose runs were all broken off before their first iteration.
TEST(Pictures, NoIterationSaysSo) {
  const std::string svg = pictures::convergence_svg(made(10, 10, {2, 2, 4}, {{}, {}, {}}));
  EXPECT_TRUE(svg_reading::shows(svg, "No run made an iteration, so there is no history to draw:"));
  EXPECT_TRUE(svg_reading::shows(svg, "SOR ERRN: broken off after 0"));
  EXPECT_FALSE(svg_reading::shows(svg, "iteration")) << "no axes";
  EXPECT_TRUE(svg_reading::images(svg).empty());
}

// Each run's true error of every iteration ends on its star, and
// Gauss-Seidel's and SOR's predicted line starts on its first and falls at
// the theory's factor: against the true error's last quarter its slope is
// in the ratio of the logarithms of the predicted and observed factors. The
// conjugate gradient's q bounds another norm: no such line is drawn for it.
TEST(Pictures, TheTrueErrorAndThePredictionBesideTheStoppingTest) {
  const analysis::AnalysedGrid& grid = analysed({10, 10}).grid;
  const std::string svg = pictures::convergence_svg(grid);
  for (int s = 0; s < 3; ++s) {
    const analysis::RunAnalysis& seen = grid.analysis.runs[s];
    const std::size_t n = seen.true_error_history.size();
    ASSERT_GE(n, 8u) << s;
    const auto truth = svg_reading::lines(svg, kColours[s], kTruth).at(0);
    // Every iteration's true error on the line drawn, to what a reader can
    // see: y = a + b log10(e), a and b from its ends, which are drawn.
    const std::vector<double>& e = seen.true_error_history;
    ASSERT_LE(truth.size(), n) << s;
    const double b = (truth.back().y - truth.front().y) / std::log10(e[n - 1] / e[0]);
    for (std::size_t k = 0; k < n; ++k)
      ASSERT_NEAR(svg_reading::y_at(truth, svg_reading::x_of(truth, k, n)),
                  truth.front().y + b * std::log10(e[k] / e[0]), kSeen) << s << " iteration " << k;
    const svg_reading::Point star = svg_reading::markers(svg, kColours[s]).at(1).at(0);
    EXPECT_NEAR(star.x, truth.back().x, 0.02) << s;
    EXPECT_NEAR(star.y, truth.back().y, 0.02) << s;
    if (s == 2) {
      EXPECT_TRUE(svg_reading::lines(svg, kColours[s], kPrediction).empty());
      continue;
    }
    const auto predicted = svg_reading::lines(svg, kColours[s], kPrediction).at(0);
    ASSERT_EQ(predicted.size(), 2u) << s;
    EXPECT_NEAR(predicted[0].x, truth[0].x, 0.02) << s;
    EXPECT_NEAR(predicted[0].y, truth[0].y, 0.02) << s;
    const std::size_t m = std::max<std::size_t>(1, n / 4);
    const auto slope = [](svg_reading::Point a, svg_reading::Point b) {
      return (b.y - a.y) / (b.x - a.x);
    };
    ASSERT_TRUE(seen.observed_factor.has_value()) << s;
    const svg_reading::Point quarter{svg_reading::x_of(truth, n - 1 - m, n),
                                     svg_reading::y_at(truth, svg_reading::x_of(truth, n - 1 - m, n))};
    EXPECT_NEAR(slope(predicted[0], predicted[1]) / slope(quarter, truth.back()),
                std::log(seen.predicted_factor) / std::log(*seen.observed_factor), 0.01)
        << s;
  }
}

// x*'s discretisation error a band from its rms to its max, under the
// lines: the conjugate gradient's true error enters it at the iteration
// that first falls below the max.
TEST(Pictures, TheDiscretisationErrorABand) {
  const analysis::AnalysedGrid& grid = analysed({80, 80}).grid;
  const std::string svg = pictures::convergence_svg(grid);
  std::vector<svg_reading::Image> band;
  for (const svg_reading::Image& image : svg_reading::images(svg))
    if (image.pixels.size() == 1 && image.pixels[0] == svg_reading::Rgb{222, 222, 222})
      band.push_back(image);
  ASSERT_EQ(band.size(), 1u);
  const analysis::Discretisation& d = *grid.analysis.discretisation;
  const auto truth = svg_reading::lines(svg, kColours[2], kTruth).at(0);
  // Its first error measure below the max is of x after that many steps.
  const std::size_t k = *grid.analysis.runs[2].below_discretisation_max;
  // Its height in the plot's points a decade, read off the true error's line.
  const std::vector<double>& e = grid.analysis.runs[2].true_error_history;
  const std::size_t n = e.size();
  const auto y = [&](std::size_t step) {
    return svg_reading::y_at(truth, svg_reading::x_of(truth, step, n));
  };
  const double decade = (y(k) - y(0)) / std::log10(e[0] / e[k]);
  EXPECT_NEAR(band[0].height, decade * std::log10(d.max / d.rms), 0.1);
  EXPECT_GT(y(k), band[0].y) << "step " << k << " inside the band";
  EXPECT_LE(y(k - 1), band[0].y) << "the one before it above";
  EXPECT_TRUE(svg_reading::shows(
      svg, "x*'s discretisation error |x* - u|, rms to max: iterating below it buys nothing"));
}

}  // namespace
