// Points on a picture's page, and those of a line that a reader can see.
#pragma once

#include <span>
#include <vector>

namespace pictures {

// A point on the page in points, from its top left corner.
struct PagePoint {
  double x, y;
};

// Points of a line or markers nearer than this, in points, are not told apart.
constexpr double kApart = 0.5;
// A point this near, in points, to a line drawn through the points on each
// side of it shows nothing that line does not.
constexpr double kStraight = 0.1;

// The points of a line that a reader can tell apart from it, in order, its
// ends always: first none within kApart of the one kept before it, then of
// those none that stands within kStraight of the line between the points
// kept on each side of it (Douglas and Peucker's: a span is kept whole where
// no point between its ends stands farther from the line between them, else
// split at the farthest).
std::vector<PagePoint> points_seen(std::span<const PagePoint> points);

}  // namespace pictures
