// The plotting library's SVG made compact: each case a piece of it as the
// library writes it and what it becomes, its y up turned to the page's.
#include "pictures/svg_compact.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The library's group with y up on a page 10 by 20 points, and what stays
// of the page around what was in it.
std::string flipped(const std::string& inside) {
  // The matrix maps y to 20 - y, so a point the library puts at y = 2 lies at 18 on the page. Its
  // 20 has to agree with the viewBox height, or the expected page points below would all shift.
  return "<svg viewBox=\"0 0 10 20\"><g\n transform=\"matrix(1 0 0 -1 0 20)\"\n >\n" + inside +
         "</g>\n</svg>";
}
// The font stands on the root element, so a text in 14 point sans-serif needs no font attributes
// of its own; only another size, such as 16, is still written out.
std::string page(const std::string& inside) {
  return "<svg viewBox=\"0 0 10 20\" font-family=\"sans-serif\" font-size=\"14\">" + inside + "</svg>";
}

TEST(SvgCompact, WhatSaysNothingNewGoes) {
  struct Case {
    const char* name;
    std::string svg, compact;
  };
  // The tag is left open so that a case can add its own transform, anchor and position before
  // closing it. None of the attributes given here survives in the expected texts: they repeat
  // defaults or the root's font, and the blanks kept by xml:space matter only where a text has
  // some to show.
  const std::string text = "<text\n dominant-baseline=\"no-change\"\n fill=\"#000000\"\n fill-opacity=\"1.000000\"\n"
                           " xml:space=\"preserve\"\n font-size=\"14\"\n";
  // In the lines case, y = 4.04 becomes 15.96 and is written as 16, hence m0-2 after a line ending
  // at 18; a stroke width of 1 is the default and goes, while 2 stays and starts a new path. In
  // the texts case, the baseline is at 20 - (15 - 5.46) = 10.46, rounded to 10, and &#x3c; stays
  // escaped because a bare one would open a tag. The 9.98 by 19.99 clip counts as the whole page.
  // The turned text's matrix is combined with the flip, so its offset 5 becomes 15.
  const std::vector<Case> cases = {
      {"the declaration gone, the font said once, on the picture",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
       "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n"
       "  xmlns:xlink=\"http://www.w3.org/1999/xlink\"\n  version=\"1.1\"\n  width=\"10pt\"\n  height=\"20pt\"\n"
       "  viewBox=\"0 0 10 20\"\n  >\n</svg>\n",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10pt\" height=\"20pt\" viewBox=\"0 0 10 20\" "
       "font-family=\"sans-serif\" font-size=\"14\"></svg>"},
      {"the ground without its defaults",
       "<rect\n x=\"0\"\n y=\"0\"\n width=\"10\"\n height=\"20\"\n stroke=\"none\"\n fill=\"#FFFFFF\"\n"
       " fill-opacity=\"1.000000\"\n />\n",
       "<rect width=\"10\" height=\"20\" fill=\"#FFFFFF\"/>"},
      {"lines drawn alike one path in short page points, another kind of line a path of its own",
       flipped("<polyline\n stroke-width=\"1.000000e+00\"\n stroke=\"#000000\"\n stroke-opacity=\"1.000000\"\n"
               " fill=\"none\"\n points=\"1.500000,2.000000 3.000000,2.000000\"\n />\n"
               "<polyline stroke-width=\"1.000000e+00\" stroke=\"#000000\" fill=\"none\" "
               "points=\"3.000000,4.040000 3.000000,8.000000\"/>\n"
               "<polyline stroke-width=\"2.000000\" stroke=\"#000000\" fill=\"none\" points=\"9,9 1,1\"/>\n"),
       page("<path stroke=\"#000000\" fill=\"none\" d=\"m1.5 18h1.5m0-2v-4\"/>"
            "<path stroke-width=\"2\" stroke=\"#000000\" fill=\"none\" d=\"m9 11-8 8\"/>")},
      {"texts placed by x and y at whole points, a clip to the whole page gone, their size and anchor said once "
       "for a run, their plain characters as themselves",
       flipped("<clipPath\n id=\"a\"\n >\n <polygon\n points=\"0.000000,0.000000 0.000000,19.990000 "
               "9.980000,19.990000 9.980000,0.000000\"\n />\n</clipPath>\n<g\n clip-path=\"url(#a)\"\n >\n" +
               text +
               " transform=\"matrix(1.000000 -0.000000 -0.000000 -1.000000 4.000000 15.000000)\"\n"
               " text-anchor=\"middle\"\n x=\"0.000000\"\n y=\"5.459524\"\n><tspan font-family=\"sans-serif\" "
               "font-style=\"normal\" font-weight=\"normal\">&#x31;&#x3c;&#x3c1;</tspan></text>\n</g>\n"
               "<g clip-path=\"url(#a)\">" + text +
               " transform=\"matrix(1 0 0 -1 6 10)\" text-anchor=\"middle\" y=\"5.46\"><tspan "
               "font-family=\"sans-serif\">1<tspan dy=\"-9.175\" font-size=\"10\">2</tspan></tspan></text></g>\n"),
       page("<g text-anchor=\"middle\"><text x=\"4\" y=\"10\">1&#x3c;&#x3c1;</text>"
            "<text x=\"6\" y=\"15\">1<tspan dy=\"-9.2\" font-size=\"10\">2</tspan></text></g>")},
      {"a turned text keeps its transform, and its blanks where they show",
       flipped("<text font-size=\"16\" transform=\"matrix(0 1 1 0 30 5)\" y=\"5.46\"><tspan> a  b</tspan></text>"),
       page("<g font-size=\"16\"><text xml:space=\"preserve\" transform=\"matrix(0 -1 1 0 30 15)\" "
            "y=\"5.5\"> a  b</text></g>")},
      {"a clip to a part of the page kept, in page points",
       flipped("<clipPath id=\"b\"><polygon points=\"1,1 1,5 5,5 5,1\"/></clipPath>"
               "<g clip-path=\"url(#b)\"><text transform=\"matrix(1 0 0 -1 2 3)\" y=\"0\">3</text></g>"),
       page("<clipPath id=\"b\"><path d=\"m1 19v-4h4v4z\"/></clipPath>"
            "<g clip-path=\"url(#b)\"><text x=\"2\" y=\"17\">3</text></g>")},
  };
  // The whole string is compared, so the order of attributes, the blanks and the grouping count as
  // much as the numbers; a failing case is named and the rest still run.
  for (const Case& c : cases) EXPECT_EQ(pictures::compact_svg(c.svg), c.compact) << c.name;
}

}  // namespace
