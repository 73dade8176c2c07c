// A picture's text and legend.
#include "pictures/text.h"

#include <algorithm>
#include <cmath>

namespace pictures {

// Tries 1, 2, 5, 10, 20 and so on and returns the first step that needs no more labels than fit,
// one per 28 points and at most 8. For a count of 103 over 280 points, 10 would need 10 labels, so
// the result is 20. The count must be finite for the search to end.
double whole_step(double count, double length) {
  const double labels = std::clamp(std::floor(length / 28), 1.0, 8.0);
  for (double magnitude = 1;; magnitude *= 10)
    for (int leading : {1, 2, 5})
      if (std::floor(count / (leading * magnitude)) <= labels) return leading * magnitude;
}

// mtex places words relative to the current viewport's edges, so this belongs before any switch to
// page_window.
void axis_words(Canvas& canvas, const char* x_words, const char* y_words, double left) {
  canvas.pls().mtex("b", 3.5, 0.5, 0.5, x_words);
  canvas.pls().mtex("l", left, 0.5, 0.5, y_words);
}

// Leaves the page window and the height kText set for whatever is drawn next.
void title(Canvas& canvas, const std::string& words, double left, double width, double top) {
  canvas.page_window();
  canvas.text_height(kTitle);
  canvas.pls().ptex(left + width / 2, top, 1, 0, 0.5, words.c_str());
  canvas.text_height(kText);
}

// Returns the y of the line that would follow: three lines from 100 give 157.
double text_lines(Canvas& canvas, std::span<const std::string> lines, double left, double top) {
  canvas.page_window();
  for (const std::string& line : lines) {
    canvas.pls().ptex(left, top, 1, 0, 0, line.c_str());
    top += kRow;
  }
  return top;
}

double legend(Canvas& canvas, std::span<const LegendEntry> entries, double left, double top,
              double width, int columns) {
  constexpr double kSample = 28, kGap = 7;
  canvas.page_window();
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const LegendEntry& entry = entries[e];
    // Entries fill a row from left to right before the next begins, so columns must be at least 1.
    const double x = left + width / columns * static_cast<double>(e % columns);
    const double y = top + kRow * static_cast<double>(e / columns);
    const PagePoint ends[2] = {{x, y}, {x + kSample, y}};
    if (entry.line) canvas.line(ends, entry.colour, entry.line->width, entry.line->dash);
    const PagePoint middle[1] = {{x + kSample / 2, y}};
    if (entry.marker) canvas.markers(middle, *entry.marker, entry.colour, 4);
    canvas.pls().ptex(x + kSample + kGap, y, 1, 0, 0, entry.words.c_str());
  }
  // Rounds up, so a part-filled row counts in full: 5 entries in 2 columns take 3 rows.
  const std::size_t rows = (entries.size() + columns - 1) / columns;
  return top + kRow * static_cast<double>(rows);
}

}  // namespace pictures
