// The report's fourth layer, beside the documents: its pictures, one file
// each, drawn from a grid's record and analysis on a canvas, in drawing
// processes that keep the plotting library away from the session.
//
// A picture's canvas: a PLplot stream writing one SVG text into memory for
// the axes, boxes and text, and beside it the elements that PLplot would
// write heavily, one for each dash, marker or cell: lines (dashed and
// dotted ones with a dash pattern), markers (each shape once, and a line
// with the shape at each of its points), and raster images of node
// values, one pixel block a node, that show no seams.
#pragma once

#include <plstream.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "pictures/image_sheet.h"
#include "pictures/page_points.h"
#include "pictures/path_data.h"

namespace pictures {

// The plotting library's own errors. When it breaks a picture off, or has no
// SVG device (which it would ask for on the terminal), the canvas throws
// PlottingError with its words. Some errors it takes as fatal: it tells
// `fatal` its words and ends the process, which is why the report draws each
// picture in a process of its own (drawing.h).
struct PlottingError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void on_fatal_plotting_error(std::function<void(const std::string& words)> fatal);

enum class Marker { kCircle, kSquare, kTriangle, kStar };

enum class Dash { kNone, kDashed, kDotted };

class Canvas {
 public:
  // A white page `width` by `height` points, the ink black.
  Canvas(double width, double height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  plstream& pls() { return *stream_; }
  // Text `points` high, whatever the page's size (PLplot's own grows with it).
  void text_height(double points);
  double width() const { return width_; }
  double height() const { return height_; }

  // PLplot's viewport, its edges in points from the page's top left corner,
  // and its window.
  void viewport(double left, double top, double right, double bottom);
  void window(double x0, double x1, double y0, double y1) { stream_->wind(x0, x1, y0, y1); }
  // The viewport the whole page, its window the page's points: text and
  // samples placed in points.
  void page_window();
  // Where a point of the current window is on the page.
  PagePoint at(double x, double y) const;

  // Over PLplot's drawing: a line through world points, and markers at them.
  void line(std::span<const PagePoint> points, Rgb colour, double width, Dash dash = Dash::kNone);
  void markers(std::span<const PagePoint> points, Marker marker, Rgb colour, double size);
  // Under PLplot's drawing: `columns` by `rows` cells of the colours that
  // `cells` index, row by row from the top, filling the rectangle between
  // the page points `from` (top left) and `to`, each cell `block` pixels
  // square (a viewer that smooths what it enlarges then still shows cells).
  void image(PagePoint from, PagePoint to, int columns, int rows,
             std::span<const std::uint8_t> cells, std::span<const Rgb> colours, int block = 1);

  // Ends the stream and hands over the SVG text; a picture the library
  // broke off is none.
  std::string finish();

 private:
  double width_, height_;
  double points_per_mm_ = 1;  // PLplot's millimetres on this page
  char* text_ = nullptr;
  std::size_t size_ = 0;
  FILE* file_ = nullptr;
  std::unique_ptr<plstream> stream_;
  // The lines drawn alike since the last other element of ours: their
  // path's style and data.
  void end_lines();
  std::string line_style_;
  PathData lines_;
  std::vector<PlacedImage> images_;  // below PLplot's drawing
  // Our elements above it, in a group that gives them the fill and the
  // joins they all share; the markers' shapes defined outside it, so that
  // their outlines keep their own joins.
  std::string over_;
  std::string marker_definitions_;
  // The markers' shapes defined so far, each named "m" and its place here.
  std::vector<std::string> marker_shapes_;
};

}  // namespace pictures
