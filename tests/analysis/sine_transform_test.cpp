// The orthonormal sine transform against its sums written out, as its own
// inverse, and on several threads at once.
#include "analysis/sine_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "analysis/off_screen.h"

namespace {

using std::numbers::pi;

// Values that repeat exactly on each call, so a test can transform one copy and compare it with
// another. The ramp 0.1 n on top of the sine keeps them from being symmetric, which would leave
// some modes empty.
std::vector<double> some_values(int columns, int rows) {
  std::vector<double> v;
  for (int n = 0; n < columns * rows; ++n) v.push_back(std::sin(1.7 * n + 0.3) + 0.1 * n);
  return v;
}

TEST(SineTransform, IsTheSumOverTheModes) {
  struct Size {
    int columns, rows;
  };
  // The edge sizes matter: for 1 by 1 the factor is 2 / sqrt(4) = 1 and both sines are sin(pi/2) =
  // 1, so the value must come back as it was.
  for (const Size size : {Size{5, 3}, Size{1, 1}, Size{1, 6}, Size{8, 1}, Size{4, 4}}) {
    const std::vector<double> v = some_values(size.columns, size.rows);
    std::vector<double> c = v;
    analysis::sine_transform(c, size.columns, size.rows);
    // The product of sqrt(2 / (columns + 1)) and sqrt(2 / (rows + 1)), which makes the transform
    // orthonormal: for 5 by 3 it is 2 / sqrt(24), about 0.408.
    const double norm = 2 / std::sqrt((size.columns + 1.0) * (size.rows + 1.0));
    for (int j = 1; j <= size.rows; ++j)
      for (int i = 1; i <= size.columns; ++i) {
        double sum = 0;
        for (int r = 1; r <= size.rows; ++r)
          for (int q = 1; q <= size.columns; ++q)
            sum += v[(r - 1) * size.columns + q - 1] * norm *
                   std::sin(pi * i * q / (size.columns + 1)) *
                   std::sin(pi * j * r / (size.rows + 1));
        EXPECT_NEAR(c[(j - 1) * size.columns + i - 1], sum, 1e-13)
            << size.columns << " by " << size.rows << " mode " << i << "," << j;
      }
  }
}

TEST(SineTransform, IsItsOwnInverseAndKeepsTheSumOfSquares) {
  const std::vector<double> v = some_values(78, 78);
  std::vector<double> c = v;
  analysis::sine_transform(c, 78, 78);
  double squares = 0, coefficients = 0;
  for (std::size_t n = 0; n < v.size(); ++n) squares += v[n] * v[n], coefficients += c[n] * c[n];
  EXPECT_NEAR(coefficients, squares, 1e-12 * squares);
  // Applied to the coefficients, not to v: the second pass has to undo the first without any
  // rescaling.
  analysis::sine_transform(c, 78, 78);
  for (std::size_t n = 0; n < v.size(); ++n) EXPECT_NEAR(c[n], v[n], 1e-12) << n;
}

TEST(SineTransform, GivesTheSameOnThreadsSideBySide) {
  const std::vector<double> v = some_values(37, 21);
  std::vector<double> alone = v;
  analysis::sine_transform(alone, 37, 21);
  // Each task works in place on its own copy. The tasks hold references into this vector, so it
  // must not grow once they are made.
  std::vector<std::vector<double>> many(64, v);
  std::vector<std::function<void()>> tasks;
  for (std::vector<double>& values : many)
    tasks.push_back([&values] { analysis::sine_transform(values, 37, 21); });
  analysis::run_side_by_side(tasks);
  for (const std::vector<double>& values : many) EXPECT_EQ(values, alone);
}

}  // namespace
