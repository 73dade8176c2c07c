// The error picture.
#include "pictures/error.h"

#include <gtest/gtest.h>

#include <string>

#include "analysed_grid.h"
#include "picture_style.h"
#include "svg_reading.h"

namespace {

using namespace picture_style;

using svg_reading::Rgb;

constexpr Rgb kZeroColour{200, 200, 200};

// On the 3 by 3 grid Gauss-Seidel and the conjugate gradient end exact:
// Gauss-Seidel's panel is all in the colour of 0, the conjugate gradient's,
// signed on its diverging scale, all in that scale's white middle; the log
// scale's lowest decade holds the smaller errors.
TEST(ErrorPicture, ZerosInAColourOfTheirOwn) {
  const analysis::AnalysedGrid grid = assessed_grid({3, 3});
  const std::string errors = pictures::error_svg(grid);
  const auto shown = svg_reading::images(errors);
  ASSERT_EQ(shown.size(), 6u)
      << "three panels, the log colour bar and the swatch of 0, the signed colour bar";
  ASSERT_FALSE(shown[0].pixels.empty());
  for (const Rgb& pixel : shown[0].pixels) ASSERT_EQ(pixel, kZeroColour);
  auto nearly_white = [](const Rgb& c) { return c.red >= 244 && c.green >= 244 && c.blue >= 244; };
  EXPECT_TRUE(nearly_white(shown[5].at(0.5, 0.5))) << "white at 0 of the signed bar";
  EXPECT_NE(shown[5].at(0.5, 0.01), shown[5].at(0.5, 0.99)) << "one colour above, another below";
  ASSERT_FALSE(shown[2].pixels.empty());
  for (const Rgb& pixel : shown[2].pixels) ASSERT_TRUE(nearly_white(pixel));
  EXPECT_EQ(shown[1].at(0.05, 0.05), kZeroColour) << "SOR's boundary is given";
  EXPECT_NE(shown[1].at(0.5, 0.5), kZeroColour) << "SOR's one unknown is not exact";
  EXPECT_EQ(shown[4].at(0.5, 0.5), kZeroColour);
  EXPECT_NE(shown[3].at(0.5, 0.99), kZeroColour) << "the bar's bottom is not 0";
  EXPECT_TRUE(svg_reading::shows(errors, "0"));
  EXPECT_TRUE(svg_reading::shows(errors, "<= 1e-4")) << "SOR's 9.4e-4 spans one decade";
}

}  // namespace
