// A picture's text: titles, lines of words, the axes' words, and the
// legend that names what each line and marker draws.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "pictures/canvas.h"
#include "pictures/style.h"

namespace pictures {

// The step of a whole-number axis of `count` units over `length` points:
// 1, 2, 5, 10, 20, ..., at most eight labels and one every 28 points.
double whole_step(double count, double length);

// The axes' words, beside the current viewport: `left` character heights
// left of it (room for the labels of its values).
void axis_words(Canvas& canvas, const char* x_words, const char* y_words, double left);

// A title centred over `width` points from `left`, at `top`.
void title(Canvas& canvas, const std::string& words, double left, double width, double top);

// Lines of text from `top` down, left-aligned at `left`; returns the
// points below the last.
double text_lines(Canvas& canvas, std::span<const std::string> lines, double left, double top);

// An entry of a legend: its words after its sample, a line, a marker, or
// both, in its colour.
struct LegendEntry {
  std::string words;
  Rgb colour = kInk;
  std::optional<Stroke> line;
  std::optional<Marker> marker;
};

// The entries in rows from `top` down, `columns` to a row over `width`
// points from `left`; returns the points below the last row.
double legend(Canvas& canvas, std::span<const LegendEntry> entries, double left, double top,
              double width, int columns);

}  // namespace pictures
