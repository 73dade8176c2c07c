// What a test expects of the pictures' look: the solvers' colours, the
// greys, the widths of the kinds of line, and a star's shape.
#pragma once

namespace picture_style {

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

}  // namespace picture_style
