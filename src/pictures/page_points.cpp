// The points of a line that a reader can see.
#include "pictures/page_points.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pictures {

// Two passes: the first drops points crowding the one kept before them, the second splits spans on
// a stack of index pairs instead of by recursion. Marks in `kept` let the result come out in line
// order, whatever order spans are handled in.
std::vector<PagePoint> points_seen(std::span<const PagePoint> points) {
  std::vector<PagePoint> apart;
  // The last point goes in even when it crowds the one before. Nearness is the larger of the x and
  // y differences: 0.4 right and 0.4 down counts as 0.4, so that point is dropped.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (apart.empty() || i + 1 == points.size() ||
        std::max(std::fabs(points[i].x - apart.back().x), std::fabs(points[i].y - apart.back().y)) >= kApart)
      apart.push_back(points[i]);
  if (apart.size() <= 2) return apart;  // nothing between ends
  std::vector<bool> kept(apart.size(), false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, apart.size() - 1}};
  while (!spans.empty()) {
    const auto [from, to] = spans.back();
    spans.pop_back();
    const PagePoint a = apart[from], b = apart[to];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    double farthest = -1;
    std::size_t at = from;
    for (std::size_t i = from + 1; i < to; ++i) {
      const PagePoint p = apart[i];
      // The cross product over the length is the distance from the line through a and b. Where
      // both ends coincide, as on a closed line, there is no such line, and the distance from a
      // serves.
      const double off = length > 0 ? std::fabs((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / length
                                    : std::hypot(p.x - a.x, p.y - a.y);
      if (off > farthest) farthest = off, at = i;
    }
    // A span with nothing between its ends leaves `farthest` at -1 and stops here too. Otherwise
    // `at` lies strictly inside the span, so both halves are shorter and the loop ends.
    if (farthest <= kStraight) continue;
    kept[at] = true;
    spans.push_back({from, at});
    spans.push_back({at, to});
  }
  std::vector<PagePoint> seen;
  for (std::size_t i = 0; i < apart.size(); ++i)
    if (kept[i]) seen.push_back(apart[i]);
  return seen;
}

}  // namespace pictures
