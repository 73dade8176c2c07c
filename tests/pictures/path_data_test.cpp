// Short path data: written, then read back by the tests' own reader of path
// data, it gives every point within half a tenth of a point.
#include "pictures/path_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "svg_reading.h"

namespace {

TEST(PathData, ItsPointsComeBackWithinHalfATenth) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> across(-20, 700), step(-3, 3);
  for (int trial = 0; trial < 50; ++trial) {
    std::vector<svg_reading::Point> points;
    pictures::PathData d;
    for (int subpath = 0; subpath < 3; ++subpath) {
      svg_reading::Point p{across(random), across(random)};
      d.move(p.x, p.y);
      points.push_back(p);
      for (int i = 0; i < 40; ++i) {
        // Steps of every kind: along an axis, none, small, across.
        const int kind = i % 4;
        p = {p.x + (kind == 1 ? 0 : step(random)), p.y + (kind == 2 ? 0 : step(random) * (kind == 3 ? 100 : 1))};
        d.line(p.x, p.y);
        points.push_back(p);
      }
    }
    const std::string text = d.take();
    EXPECT_TRUE(d.empty());
    const std::vector<svg_reading::Point> read = svg_reading::path_points(text);
    ASSERT_EQ(read.size(), points.size()) << text;
    for (std::size_t i = 0; i < points.size(); ++i) {
      ASSERT_NEAR(read[i].x, points[i].x, 0.05 + 1e-9) << i << " in " << text;
      ASSERT_NEAR(read[i].y, points[i].y, 0.05 + 1e-9) << i << " in " << text;
    }
  }
}

TEST(PathData, WrittenShort) {
  pictures::PathData d;
  d.move(1.5, 18);
  d.line(3, 18);     // along x
  d.line(3, 14);     // along y
  d.line(2.5, 14.5);  // across: no zero before the point
  d.line(3.54, 15.46);  // the same command again, not repeated
  d.move(0.04, -0.04);  // a tenth rounds away to 0
  EXPECT_EQ(d.take(), "m1.5 18h1.5v-4l-.5 .5 1 1m-3.5-15.5");
  std::string number;
  pictures::append_tenths(number, -0.06);
  EXPECT_EQ(number, "-.1");
}

}  // namespace
