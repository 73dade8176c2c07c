// The pictures' look, the same in every one: the ink and greys, the strokes
// of lines, each solver's colour and marker, the colours of node values,
// and the text's sizes.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/canvas.h"
#include "solvers/observer.h"

namespace pictures {

inline constexpr Rgb kInk{0, 0, 0}, kFloorGrey{150, 150, 150}, kMarkGrey{110, 110, 110};
inline constexpr Rgb kBandGrey{222, 222, 222};  // a band of values under a plot's lines

// How a line is drawn, the same in a plot and in its legend.
struct Stroke {
  double width;
  Dash dash = Dash::kNone;
};
inline constexpr Stroke kMeasured{2};                // a history as measured
inline constexpr Stroke kLevel{1, Dash::kDashed};    // a level or a mark across a plot
inline constexpr Stroke kTruth{1.6, Dash::kDotted};  // the true error of each iteration
inline constexpr Stroke kPrediction{0.8};            // what the theory predicts
inline constexpr Stroke kBand{9};                    // a band's sample in a legend

// Each solver's colour (Okabe and Ito's, told apart by colour-blind
// readers too) and marker.
struct SolverStyle {
  Rgb colour;
  Marker marker;
};
const SolverStyle& style_of(solvers::Solver solver);

// Node values: kSteps colours from dark blue through green to light
// yellow, then the colour of an exact 0 on a logarithmic scale and the
// colour of a node without a value (not a number).
inline constexpr int kSteps = 240;
inline constexpr std::uint8_t kZeroCell = kSteps, kNoValueCell = kSteps + 1;
const std::vector<Rgb>& value_colours();
// Signed values: kSteps colours from dark blue through white, in the
// middle, to dark vermilion, then the same two colours as above.
const std::vector<Rgb>& signed_colours();

inline constexpr double kText = 10.5, kTitle = 12.5;  // the text's height in points
inline constexpr double kRow = 19;                    // points from one legend row to the next

}  // namespace pictures
