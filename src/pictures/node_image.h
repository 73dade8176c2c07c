// Images of node values: a cell a node, on a colour scale with its bar.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "pictures/canvas.h"
#include "pictures/style.h"
#include "record/record.h"

namespace pictures {

// Where values fall on a colour scale from `low` to `high`, or on a
// logarithmic one from 10^low to 10^high with 0 in its own colour.
struct ColourScale {
  double low, high;
  bool logarithmic;
  std::uint8_t cell(double value) const {
    if (!std::isfinite(value)) return kNoValueCell;
    if (logarithmic) {
      if (value == 0) return kZeroCell;
      value = std::log10(value);
    }
    const double t = std::clamp((value - low) / (high - low), 0.0, 1.0);
    return static_cast<std::uint8_t>(std::lround(t * (kSteps - 1)));
  }
};

// A plot area's size in points.
struct Area {
  double width, height;
};

// The plot area of a grid's nodes in points, its longer side `longest`,
// the cells square unless that leaves the shorter side below kLeastSide:
// a long thin grid is stretched across, so that its panel can be seen.
inline constexpr double kLeastSide = 60;
Area node_area(const record::Grid& grid, double longest);

// The grid's nodes in the viewport between `left`,`top` and the area's
// size, a cell a node coloured on `scale` from `values` (node k = (J-1)*NX
// + I at k-1), grid row 1 at the top, with whole-node axes; its colours
// are `colours`' first kSteps.
void node_image(Canvas& canvas, const record::Grid& grid, std::span<const double> values,
                const ColourScale& scale, double left, double top, Area area,
                std::span<const Rgb> colours = value_colours());

// A colour bar of `scale` between `top` and `bottom` at `left`, labelled by
// `label` below it. A logarithmic one labels its decades, the lowest as
// "<= 1e-k" (the values below it share its colour), and has a swatch of
// the colour of 0 under it. Its colours are `colours`' first kSteps.
void colour_bar(Canvas& canvas, const ColourScale& scale, const char* label, double left,
                double top, double bottom, std::span<const Rgb> colours = value_colours());

}  // namespace pictures
