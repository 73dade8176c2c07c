// The report's pictures: zeros drawn on their floor and in their colour,
// the runs' outcomes in the legend, whole nodes on the axes, the grid's
// shape, colour bars clear of their labels, the power laws of the scaling
// picture, and pictures of the largest grid that stay light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "problem.h"
#include "recorded_grid.h"
#include "report/analysis.h"
#include "report/exact.h"
#include "report/plots.h"
#include "report/recorder.h"
#include "report/scaling.h"
#include "svg_reading.h"

namespace {

using svg_reading::Rgb;

constexpr Rgb kZeroColour{200, 200, 200};
constexpr const char* kGaussSeidel = "#d55e00";
constexpr const char* kSor = "#0072b2";
constexpr const char* kHestenesStiefel = "#009e73";
constexpr const char* kColours[3] = {kGaussSeidel, kSor, kHestenesStiefel};
constexpr const char* kFloor = "#969696";
constexpr const char* kInk = "#000000";
constexpr const char* kMarks = "#6e6e6e";  // levels and factors marked across a plot
// The widths of a measured line, a level, a true error and a prediction.
constexpr const char* kMeasured = "2.00";
constexpr const char* kLevel = "1.00";
constexpr const char* kTruth = "1.60";
constexpr const char* kPrediction = "0.80";
// A star's shape starts at its top point, two of its radii (5 points) above
// its centre.
constexpr double kStarTop = 10;

// The n by m grid's runs as the report records and assesses them, and
// analyses them when `analysed`.
report::GridRecord recorded(int nx, int ny, bool analysed = false) {
  Problem p;
  pc::Machine machine;
  pc::Machine::Use use(machine);
  p.grid(nx, ny);
  report::GridRecord kept;
  report::Recorder recorder([&](const solvers::BandView& system, report::GridRecord grid) {
    report::assess(grid, system);
    if (analysed) report::analyse(grid, system);
    kept = std::move(grid);
  });
  record_grid(recorder, p);
  kept.number = 1;
  return kept;
}

// A grid of hand-made runs: each solver's IFAIL and history of error
// measures, every node's value in each solution and in the exact one.
report::GridRecord made(int nx, int ny, const int (&ifail)[3],
                        const std::vector<float> (&history)[3], float value = 0.5f) {
  report::GridRecord grid;
  grid.number = 1, grid.nx = nx, grid.ny = ny;
  for (int s = 0; s < 3; ++s) {
    report::RunRecord& run = grid.runs[s];
    run.solver = static_cast<solvers::Solver>(s);
    run.ifail = ifail[s];
    run.history = history[s];
    run.iterations = history[s].size();
    run.max_error = 1e-3 * (s + 1);
    grid.solutions[s].assign(static_cast<std::size_t>(nx * ny), value * (s + 1));
  }
  grid.exact.assign(static_cast<std::size_t>(nx * ny), 0.25), grid.exact_known = true;
  return grid;
}

// On the 3 by 3 grid Gauss-Seidel and the conjugate gradient end exact, at
// their second iteration.
TEST(Pictures, ZerosOnTheFloorAndInAColourOfTheirOwn) {
  const report::GridRecord grid = recorded(3, 3);
  ASSERT_EQ(grid.runs[0].history.back(), 0.0f);
  ASSERT_EQ(grid.runs[2].history.back(), 0.0f);

  const std::string convergence = report::convergence_svg(grid);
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

  const std::string errors = report::error_svg(grid);
  const auto shown = svg_reading::images(errors);
  ASSERT_EQ(shown.size(), 5u) << "three panels, the colour bar and the swatch of 0";
  for (int panel : {0, 2}) {
    ASSERT_FALSE(shown[panel].pixels.empty());
    for (const Rgb& pixel : shown[panel].pixels) ASSERT_EQ(pixel, kZeroColour) << "panel " << panel;
  }
  EXPECT_EQ(shown[1].at(0.05, 0.05), kZeroColour) << "SOR's boundary is given";
  EXPECT_NE(shown[1].at(0.5, 0.5), kZeroColour) << "SOR's one unknown is not exact";
  EXPECT_EQ(shown[4].at(0.5, 0.5), kZeroColour);
  EXPECT_NE(shown[3].at(0.5, 0.99), kZeroColour) << "the bar's bottom is not 0";
  EXPECT_TRUE(svg_reading::shows(errors, "0"));
  EXPECT_TRUE(svg_reading::shows(errors, "<= 1e-4")) << "SOR's 9.4e-4 spans one decade";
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
       {"Gauss-Seidel: converged, 1033 iterations", "SOR: limit of 6400 reached",
        "Hestenes-Stiefel: converged, 1 iteration"}},
      {{2, 1, 4},
       {48, 0, 7},
       {"Gauss-Seidel: broken off after 48", "SOR: matrix singular, after 0",
        "Hestenes-Stiefel: broken off after 7"}},
      {{0, 0, 2},
       {3, 3, 5},
       {"Gauss-Seidel: converged, 3 iterations", "Hestenes-Stiefel: matrix singular, after 5"}},
  };
  for (const Case& c : cases) {
    std::vector<float> histories[3];
    for (int s = 0; s < 3; ++s)
      for (std::size_t i = 0; i < c.iterations[s]; ++i) histories[s].push_back(1.0f / (i + 1));
    const std::string svg = report::convergence_svg(made(80, 80, c.ifail, histories));
    for (const std::string& words : c.words) EXPECT_TRUE(svg_reading::shows(svg, words)) << words;
    for (const char* entry : {"max |x - x*| at the run's end, on the same scale",
                              "stopping level: 5.0E-4 times the run's first ERRN",
                              "error measure ERRN: for Gauss-Seidel and SOR the largest change "
                              "of a node",
                              "in a sweep, for Hestenes-Stiefel the largest residual |A*x - B|"})
      EXPECT_TRUE(svg_reading::shows(svg, entry)) << c.words[0] << ": " << entry;
  }
}

// A grid whose runs were all broken off before their first iteration.
TEST(Pictures, NoIterationSaysSo) {
  const std::string svg = report::convergence_svg(made(10, 10, {2, 2, 4}, {{}, {}, {}}));
  EXPECT_TRUE(svg_reading::shows(svg, "No run made an iteration, so there is no history to draw:"));
  EXPECT_TRUE(svg_reading::shows(svg, "SOR: broken off after 0"));
  EXPECT_FALSE(svg_reading::shows(svg, "iteration")) << "no axes";
  EXPECT_TRUE(svg_reading::images(svg).empty());
}

// The node axes label whole nodes only, the cells are square whatever the
// grid's shape, and the colour bar's labels stand clear of the bar.
TEST(Pictures, WholeNodesSquareCellsAndClearLabels) {
  const std::vector<float> history[3] = {{1.0f, 0.1f}, {1.0f, 0.1f}, {1.0f, 0.1f}};
  for (const auto& [nx, ny] : {std::pair{3, 3}, {3, 80}, {80, 3}, {4, 6}, {17, 17}}) {
    const std::string name = std::to_string(nx) + " by " + std::to_string(ny);
    report::GridRecord grid = made(nx, ny, {0, 0, 0}, history);
    for (int k = 0; k < nx * ny; ++k) grid.exact[k] = 0.5 + 1e-3 * (k % 7);  // errors of every size
    const std::string map = report::map_svg(grid), errors = report::error_svg(grid);
    for (const std::string* svg : {&map, &errors}) {
      const svg_reading::Image nodes = svg_reading::images(*svg).at(0);
      EXPECT_NEAR(nodes.width / nodes.height, static_cast<double>(nx) / ny, 0.01) << name;
      EXPECT_EQ(nodes.columns % nx, 0) << name << ": a block of pixels a node";
      EXPECT_EQ(nodes.columns / nx, nodes.rows / ny) << name;
    }
    const std::vector<svg_reading::Image> shown = svg_reading::images(errors);
    const svg_reading::Image& bar = shown.at(3);
    for (const svg_reading::Text& text : svg_reading::texts(errors)) {
      if (text.words.find("1e") != std::string::npos) {
        EXPECT_GE(text.x, bar.x + bar.width + 4) << name << ": " << text.words;
        continue;
      }
      // Any other number is a node's, a whole one on the grid.
      if (text.words.empty() || text.words.find_first_not_of("0123456789.-") != std::string::npos)
        continue;
      EXPECT_EQ(text.words.find('.'), std::string::npos) << name << ": " << text.words;
      EXPECT_LE(std::stoi(text.words), std::max(nx, ny)) << name;
    }
  }
}

// The largest grid's pictures: each under 500 KB.
TEST(Pictures, TheLargestGridsPicturesStayLight) {
  const report::GridRecord grid = recorded(80, 80);
  const report::Summaries session(60, grid.summary());
  const std::pair<const char*, std::string> pictures[] = {
      {"convergence", report::convergence_svg(grid)},
      {"map", report::map_svg(grid)},
      {"errors", report::error_svg(grid)},
      {"scaling of 60 such grids", report::scaling_svg(session)}};
  for (const auto& [name, svg] : pictures) EXPECT_LE(svg.size(), 500'000u) << name;
}

// Each run's true error of every iteration ends on its star, and the
// predicted line starts on its first and falls at the theory's factor:
// against the true error's last quarter its slope is in the ratio of the
// logarithms of the predicted and observed factors.
TEST(Pictures, TheTrueErrorAndThePredictionBesideTheStoppingTest) {
  const report::GridRecord grid = recorded(10, 10, true);
  const std::string svg = report::convergence_svg(grid);
  for (int s = 0; s < 3; ++s) {
    const report::RunAnalysis& seen = grid.analysis.runs[s];
    const std::size_t n = seen.true_error_history.size();
    ASSERT_GE(n, 8u) << s;
    const auto truth = svg_reading::lines(svg, kColours[s], kTruth).at(0);
    ASSERT_EQ(truth.size(), n) << s;
    const svg_reading::Point star = svg_reading::markers(svg, kColours[s]).at(1).at(0);
    EXPECT_NEAR(star.x, truth.back().x, 0.02) << s;
    EXPECT_NEAR(star.y + kStarTop, truth.back().y, 0.02) << s;
    const auto predicted = svg_reading::lines(svg, kColours[s], kPrediction).at(0);
    ASSERT_EQ(predicted.size(), 2u) << s;
    EXPECT_NEAR(predicted[0].x, truth[0].x, 0.02) << s;
    EXPECT_NEAR(predicted[0].y, truth[0].y, 0.02) << s;
    const std::size_t m = std::max<std::size_t>(1, n / 4);
    const auto slope = [](svg_reading::Point a, svg_reading::Point b) {
      return (b.y - a.y) / (b.x - a.x);
    };
    ASSERT_TRUE(seen.observed_factor.has_value()) << s;
    EXPECT_NEAR(slope(predicted[0], predicted[1]) / slope(truth[n - 1 - m], truth[n - 1]),
                std::log(seen.predicted_factor) / std::log(*seen.observed_factor), 0.01)
        << s;
  }
}

// Iteration k of a run of n is drawn at its seconds times k/n, on the same
// axis as the direct solve, whose exact answer is a star on the floor.
TEST(Pictures, TheTrueErrorAgainstTime) {
  const report::GridRecord grid = recorded(25, 25, true);
  const std::string svg = report::work_svg(grid);
  const double floor = svg_reading::lines(svg, kFloor).at(0).at(0).y;
  const svg_reading::Point direct = svg_reading::markers(svg, kInk).at(0).at(0);
  EXPECT_NEAR(direct.y + kStarTop, floor, 0.02);
  // x = x0 + c * seconds, through the earliest and the latest of the direct
  // solve and the runs' ends: every point then lies between the two, so the
  // coordinates' rounding is not magnified by drawing the line beyond them.
  std::vector<std::vector<svg_reading::Point>> lines;
  std::vector<std::pair<double, double>> ends = {{grid.exact_seconds, direct.x}};
  for (int s = 0; s < 3; ++s) {
    lines.push_back(svg_reading::lines(svg, kColours[s], kMeasured).at(0));
    ends.push_back({grid.runs[s].seconds, lines.back().back().x});
  }
  const auto [earliest, latest] = std::minmax_element(ends.begin(), ends.end());
  ASSERT_LT(earliest->first, latest->first);
  const double c = (latest->second - earliest->second) / (latest->first - earliest->first);
  const double x0 = earliest->second - c * earliest->first;
  ASSERT_GT(c, 0);
  for (int s = 0; s < 3; ++s) {
    const auto& line = lines[s];
    const std::size_t n = grid.analysis.runs[s].true_error_history.size();
    ASSERT_EQ(line.size(), n) << s;
    for (std::size_t k = 1; k <= n; ++k)
      ASSERT_NEAR(line[k - 1].x, x0 + c * grid.runs[s].seconds * k / n, 0.03) << s << " " << k;
  }
  ASSERT_TRUE(report::equal_accuracy_level(grid).has_value());
  const auto level = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(level.size(), 2u) << "the level across the plot, and its sample in the legend";
  EXPECT_EQ(level[0][0].y, level[0][1].y);
}

// The sweep's runs stand at their factors, 1.5 and the optimal one marked
// through both panels, and the prediction is least at the optimal factor.
TEST(Pictures, TheSweepAgainstTheTheory) {
  const report::GridRecord grid = recorded(25, 25, true);
  const std::vector<report::SweepRun>& sweep = grid.analysis.omega_sweep;
  ASSERT_EQ(sweep.size(), 21u);
  for (const report::SweepRun& run : sweep) ASSERT_EQ(run.ifail, 0) << run.omega;
  const std::string svg = report::omega_svg(grid);
  const auto marks = svg_reading::lines(svg, kMarks, kLevel);
  ASSERT_EQ(marks.size(), 5u) << "two marks a panel, and the legend's";
  for (int m = 0; m < 4; ++m) EXPECT_EQ(marks[m][0].x, marks[m][1].x) << "mark " << m;
  const auto squares = svg_reading::markers(svg, kSor);
  ASSERT_GE(squares.size(), 2u);
  for (int panel = 0; panel < 2; ++panel) {
    const std::vector<svg_reading::Point>& runs = squares[panel];
    ASSERT_EQ(runs.size(), 21u) << panel;
    const double timed = marks[2 * panel][0].x, optimal = marks[2 * panel + 1][0].x;
    // A marker's shape starts as far from its centre for every run, within
    // its size; the factors 1.00 to 1.95 stand evenly apart.
    const double offset = timed - runs[10].x;
    EXPECT_NEAR(optimal - runs[20].x, offset, 0.02) << panel;
    EXPECT_GT(offset, 0) << panel;
    EXPECT_LT(offset, 5) << panel;
    for (int r = 0; r < 20; ++r)
      EXPECT_NEAR(runs[r].x - runs[0].x, r * (runs[19].x - runs[0].x) / 19, 0.03) << panel;
  }
  const auto predicted = svg_reading::lines(svg, kInk, kPrediction).at(0);
  const auto least = std::ranges::max_element(predicted, {}, &svg_reading::Point::y);
  EXPECT_NEAR(least->x, marks[1][0].x, 0.02) << "the fewest iterations at the optimal factor";
}

// The Ritz values lie between the interior operator's extreme eigenvalues,
// drawn as lines, and end close to them.
TEST(Pictures, TheRitzValuesWithinTheSpectrum) {
  const report::GridRecord grid = recorded(25, 25, true);
  const std::string svg = report::spectrum_svg(grid);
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

// The power law through the points with a positive value, over three
// distinct counts of unknowns at the least.
TEST(Scaling, ThePowerLawOfTheConvergedRuns) {
  struct Case {
    const char* name;
    std::vector<report::ScalingPoint> points;
    std::optional<double> exponent;
  };
  const Case cases[] = {
      {"along a line", {{1, 2}, {10, 20}, {100, 200}}, 1.0},
      {"a square law", {{10, 3}, {100, 300}, {1000, 30000}}, 2.0},
      {"least squares", {{1, 1}, {10, 10}, {100, 1000}}, 1.5},
      {"two counts only", {{10, 5}, {10, 6}, {100, 50}}, std::nullopt},
      {"a zero left out", {{1, 0}, {10, 1}, {100, 10}, {1000, 100}}, 1.0},
      {"zeros leave two counts", {{1, 0}, {10, 1}, {100, 10}}, std::nullopt},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<report::PowerLaw> law = report::power_law(c.points);
    ASSERT_EQ(law.has_value(), c.exponent.has_value()) << c.name;
    if (law) {
      EXPECT_NEAR(law->exponent, *c.exponent, 1e-12) << c.name;
    }
  }
  // Only converged runs count, in session order.
  report::Summaries grids;
  for (const auto& [nx, ifail] : {std::pair{3, 0}, {4, 3}, {5, 0}, {6, 2}})
    grids.push_back(made(nx, nx, {ifail, ifail, ifail}, {{1.0f}, {1.0f}, {1.0f}}));
  const auto iterations = report::scaling_figures()[0];
  const std::vector<report::ScalingPoint> points =
      report::converged_points(grids, solvers::Solver::kSor, iterations);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].unknowns, 1);
  EXPECT_EQ(points[1].unknowns, 9);
}

}  // namespace
