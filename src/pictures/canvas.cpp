// The canvas: PLplot's SVG text with elements of our own put in.
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <set>
#include <utility>
#include <string_view>
#include <vector>

#include "pictures/path_data.h"
#include "pictures/svg_compact.h"

namespace pictures {
namespace {

// Colour map 0's ink (its colour 0 is the ground, set by scolbg).
constexpr PLINT kInk = 1;

// What the library said when it last broke an operation off, and who hears
// it before it ends the process.
std::string complaint;
std::function<void(const std::string&)> fatal_error;

void note_complaint(const char* words) {
  if (complaint.empty()) complaint = words;
}

// PLplot ends the process with the status this returns.
int end_of_process(const char* words) {
  if (fatal_error) fatal_error(words);
  return 1;
}

// Once a process, before the library's first use: its support files (fonts,
// colour maps) from its installed data directory, which it searches only
// after the working directory unless PLPLOT_LIB names it, and a setting of
// the user's own kept; its errors heard, not printed. The library loads its
// fonts when a picture starts and lets them go when its last stream ends:
// a stream that is never used, kept for the process, keeps them for every
// picture after the first.
void set_up_library() {
  [[maybe_unused]] static const bool done = [] {
    ::setenv("PLPLOT_LIB", VARNO_PLPLOT_DATA, 0);  // VARNO_PLPLOT_DATA comes from the build
    ::plsabort(note_complaint);
    ::plsexit(end_of_process);
    return true;
  }();
  [[maybe_unused]] static plstream keeper;
}

// Whether the library has its SVG device. Named but missing, the device is
// asked for on standard input and output. The library reads every driver's
// description to tell, so it is asked once a process.
bool has_svg_device() {
  static const bool has = [] {
    constexpr int kMost = 128;  // more than the library's devices
    const char* menus[kMost];
    const char* names[kMost];
    const char** menu_list = menus;
    const char** name_list = names;
    int count = kMost;
    ::plgDevs(&menu_list, &name_list, &count);
    return std::any_of(names, names + count,
                       [](const char* name) { return std::string_view(name) == "svg"; });
  }();
  return has;
}

std::string hex(Rgb colour) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (int part : {colour.red, colour.green, colour.blue})
    text += {kDigits[part / 16], kDigits[part % 16]};
  return text;
}

// The shape of a marker of radius `r` around a point, as path data.
void append_marker(std::string& d, Marker marker, PagePoint p, double r) {
  auto to = [&](char command, double x, double y) {
    d += command;
    append_tenths(d, x);
    d += ',';
    append_tenths(d, y);
  };
  switch (marker) {
    case Marker::kCircle:  // two half circles
      to('M', p.x - r, p.y);
      for (const double across : {2 * r, -2 * r}) {
        d += 'a';
        append_tenths(d, r);
        d += ',';
        append_tenths(d, r);
        d += " 0 1 0";
        to(' ', across, 0);
      }
      break;
    case Marker::kSquare:
      to('M', p.x - 0.85 * r, p.y - 0.85 * r);
      to('l', 1.7 * r, 0);
      to('l', 0, 1.7 * r);
      to('l', -1.7 * r, 0);
      break;
    case Marker::kTriangle:  // pointing up
      to('M', p.x, p.y - 1.2 * r);
      to('l', 1.1 * r, 1.9 * r);
      to('l', -2.2 * r, 0);
      break;
    case Marker::kStar:  // five points, twice the radius out
      for (int k = 0; k < 10; ++k) {
        const double angle = M_PI * k / 5, reach = (k % 2 == 0 ? 2.0 : 0.85) * r;
        const double x = p.x + reach * std::sin(angle), y = p.y - reach * std::cos(angle);
        if (k == 0)
          to('M', x, y);
        else
          to('L', x, y);
      }
      break;
  }
  d += 'z';
}

constexpr double kMajorTick = 6, kMinorTick = 3;  // in points

}  // namespace

void on_fatal_plotting_error(std::function<void(const std::string& words)> fatal) {
  fatal_error = std::move(fatal);
}

Canvas::Canvas(double width, double height)
    : width_(std::round(width)), height_(std::round(height)) {
  set_up_library();
  complaint.clear();
  if (!has_svg_device())
    throw PlottingError(complaint.empty() ? "the plotting library has no svg device"
                                          : "the plotting library failed: " + complaint);
  file_ = open_memstream(&text_, &size_);
  if (file_ == nullptr) throw std::bad_alloc();  // else PLplot would ask for a file name
  stream_ = std::make_unique<plstream>();
  plstream& pls = *stream_;
  pls.sdev("svg");
  pls.sfile(file_);
  pls.spage(0, 0, static_cast<PLINT>(width_), static_cast<PLINT>(height_), 0, 0);
  pls.scolbg(255, 255, 255);
  pls.scol0(kInk, 0, 0, 0);
  pls.init();
  pls.adv(0);
  pls.col0(kInk);
  PLFLT x0, x1, y0, y1;
  pls.gspa(x0, x1, y0, y1);
  points_per_mm_ = width_ / (x1 - x0);
  pls.smaj(kMajorTick / points_per_mm_, 1);
  pls.smin(kMinorTick / points_per_mm_, 1);
}

void Canvas::text_height(double points) { stream_->schr(points / points_per_mm_, 1); }

Canvas::~Canvas() {
  stream_.reset();
  std::free(text_);
}

void Canvas::viewport(double left, double top, double right, double bottom) {
  stream_->vpor(left / width_, right / width_, 1 - bottom / height_, 1 - top / height_);
}

void Canvas::page_window() {
  stream_->vpor(0, 1, 0, 1);
  stream_->wind(0, width_, height_, 0);
}

PagePoint Canvas::at(double x, double y) const {
  PLFLT vx0, vx1, vy0, vy1, wx0, wx1, wy0, wy1;
  stream_->gvpd(vx0, vx1, vy0, vy1);
  stream_->gvpw(wx0, wx1, wy0, wy1);
  const double nx = vx0 + (x - wx0) / (wx1 - wx0) * (vx1 - vx0);
  const double ny = vy0 + (y - wy0) / (wy1 - wy0) * (vy1 - vy0);
  return {nx * width_, (1 - ny) * height_};
}

void Canvas::line(std::span<const PagePoint> points, Rgb colour, double width, Dash dash) {
  if (points.size() < 2) return;
  std::string style = " stroke=\"" + hex(colour) + "\" stroke-width=\"";
  append_tenths(style, width);
  style += "\"";
  if (dash == Dash::kDashed) style += " stroke-dasharray=\"6,4\"";
  if (dash == Dash::kDotted) style += " stroke-dasharray=\"1.5,3\" stroke-linecap=\"round\"";
  // Lines drawn alike one after another are one path, a subpath each.
  if (style != line_style_) end_lines();
  line_style_ = style;
  // No more points than a reader can tell apart.
  const std::vector<PagePoint> seen = points_seen(points);
  for (std::size_t i = 0; i < seen.size(); ++i)
    i == 0 ? lines_.move(seen[i].x, seen[i].y) : lines_.line(seen[i].x, seen[i].y);
}

void Canvas::end_lines() {
  if (!lines_.empty()) over_ += "<path" + line_style_ + " d=\"" + lines_.take() + "\"/>";
  line_style_.clear();
}

void Canvas::markers(std::span<const PagePoint> points, Marker marker, Rgb colour, double size) {
  if (points.empty()) return;
  end_lines();
  // Each shape once, as a marker of its own, and the points as the
  // vertices of an unstroked line that shows it at each: a few bytes a point.
  std::string shape = "<path fill=\"" + hex(colour) + "\" stroke=\"#ffffff\" stroke-width=\"0.6\" d=\"";
  append_marker(shape, marker, {0, 0}, size);
  shape += "\"/>";
  auto defined = std::ranges::find(marker_shapes_, shape);
  if (defined == marker_shapes_.end()) {
    defined = marker_shapes_.insert(defined, shape);
    marker_definitions_ += "<defs><marker id=\"m" + std::to_string(defined - marker_shapes_.begin()) +
             "\" markerUnits=\"userSpaceOnUse\" overflow=\"visible\">" + shape + "</marker></defs>";
  }
  over_ += "<path stroke=\"none\" style=\"marker:url(#m" +
           std::to_string(defined - marker_shapes_.begin()) + ")\" d=\"";
  // A marker drawn where one of the same is already, in the same square of
  // the page a fraction of a point wide, is left out.
  std::set<std::pair<long, long>> drawn;
  PathData d;
  for (const PagePoint& point : points)
    if (drawn.emplace(std::lround(point.x / kApart), std::lround(point.y / kApart)).second)
      d.empty() ? d.move(point.x, point.y) : d.line(point.x, point.y);
  over_ += d.take() + "\"/>";
}

void Canvas::image(PagePoint from, PagePoint to, int columns, int rows,
                   std::span<const std::uint8_t> cells, std::span<const Rgb> colours, int block) {
  images_.push_back({from.x, from.y, to.x - from.x, to.y - from.y, columns, rows, block,
                     std::vector<std::uint8_t>(cells.begin(), cells.end()),
                     std::vector<Rgb>(colours.begin(), colours.end())});
}

std::string Canvas::finish() {
  end_lines();
  stream_.reset();
  if (!complaint.empty()) throw PlottingError("the plotting library failed: " + complaint);
  std::string text = compact_svg(text_ != nullptr ? std::string_view(text_, size_) : "");
  // Ours below PLplot's drawing, just after its ground, and above it at the end.
  const std::size_t ground = text.find("<rect");
  const std::size_t below = ground == std::string::npos ? ground : text.find("/>", ground);
  const std::size_t end = text.rfind("</svg>");
  if (below == std::string::npos || end == std::string::npos || end < below)
    throw PlottingError("the plotting library wrote no picture");
  if (!over_.empty())
    text.insert(end, marker_definitions_ + "<g fill=\"none\" stroke-linejoin=\"round\">" + over_ +
                         "</g>");
  text.insert(below + 2, placed_images(images_));
  return text;
}

}  // namespace pictures
