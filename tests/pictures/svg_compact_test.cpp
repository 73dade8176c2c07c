// The plotting library's SVG made compact: each case a piece of it as the
// library writes it and what it becomes.
#include "pictures/svg_compact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SvgCompact, WhatSaysNothingNewGoes) {
  struct Case {
    const char* name;
    std::string svg, compact;
  };
  const std::vector<Case> cases = {
      {"a tag on one line, its defaults gone, its numbers of six decimals to two",
       "<rect\n    x=\"0\"\n    width=\"680.000000\"\n    height=\"5.000001\"\n    "
       "y=\"-9.175399\" rx=\"-0.001000\" ry=\"12.5\"\n    fill-opacity=\"1.000000\"\n    />\n",
       "<rect x=\"0\" width=\"680\" height=\"5\" y=\"-9.18\" rx=\"0\" ry=\"12.5\"/>"},
      {"the font said once, on the picture",
       "<svg\n  width=\"10pt\"\n  >\n</svg>\n", "<svg width=\"10pt\" font-family=\"sans-serif\"></svg>"},
      {"lines drawn alike one path, another kind of line a path of its own",
       "<polyline\n stroke-width=\"1.000000e+00\"\n stroke=\"#000000\"\n stroke-opacity=\"1.000000\"\n"
       " fill=\"none\"\n points=\"1.50,2.00 3.00,4.00\"\n />\n"
       "<polyline stroke-width=\"1.000000e+00\" stroke=\"#000000\" fill=\"none\" points=\"5.00,6.00 7.00,8.00\"/>\n"
       "<polyline stroke-width=\"2.000000\" stroke=\"#000000\" fill=\"none\" points=\"9.00,9.00 1.00,1.00\"/>\n",
       "<path stroke-width=\"1\" stroke=\"#000000\" fill=\"none\" d=\"M1.50,2.00 3.00,4.00M5.00,6.00 7.00,8.00\"/>"
       "<path stroke-width=\"2\" stroke=\"#000000\" fill=\"none\" d=\"M9.00,9.00 1.00,1.00\"/>"},
      {"texts clipped alike one group, their plain characters as themselves",
       "<g\n clip-path=\"url(#a)\"\n >\n <text\n  dominant-baseline=\"no-change\"\n  fill=\"#000000\"\n"
       "  x=\"0.000000\"\n  y=\"5.459533\"\n><tspan font-family=\"sans-serif\" font-style=\"normal\" "
       "font-weight=\"normal\">&#x31;&#x2e;&#x3c;&#x3c1;</tspan></text>\n </g>\n"
       "<g clip-path=\"url(#a)\"><text y=\"1\"><tspan dy=\"-9\"> &#x32; </tspan></text></g>\n"
       "<g clip-path=\"url(#b)\"><text y=\"2\">3</text></g>\n",
       "<g clip-path=\"url(#a)\"><text y=\"5.46\"><tspan>1.&#x3c;&#x3c1;</tspan></text>"
       "<text y=\"1\"><tspan dy=\"-9\"> 2 </tspan></text></g>"
       "<g clip-path=\"url(#b)\"><text y=\"2\">3</text></g>"},
  };
  for (const Case& c : cases) EXPECT_EQ(pictures::compact_svg(c.svg), c.compact) << c.name;
}

}  // namespace
