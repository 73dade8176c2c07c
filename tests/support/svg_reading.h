// Reading back what a report picture shows: its text, its lines and its
// images' pixels, from the SVG text as the canvas writes it.
#pragma once

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svg_reading {

// The value of attribute `name` in the element that starts at `at`.
inline std::string attribute(std::string_view svg, std::size_t at, std::string_view name) {
  const std::size_t end = svg.find('>', at);
  std::string key(1, ' ');
  key.append(name).append("=\"");
  const std::size_t found = svg.substr(at, end - at).find(key);
  if (found == std::string_view::npos) return "";
  const std::size_t from = at + found + key.size();
  return std::string(svg.substr(from, svg.find('"', from) - from));
}

// The starts of every element named `name`.
inline std::vector<std::size_t> elements(std::string_view svg, std::string_view name) {
  std::vector<std::size_t> starts;
  std::string open(1, '<');
  open.append(name);
  for (std::size_t at = svg.find(open); at != std::string_view::npos; at = svg.find(open, at + 1))
    if (at + open.size() < svg.size() && std::string_view(" \n>").find(svg[at + open.size()]) != std::string_view::npos)
      starts.push_back(at);
  return starts;
}

// A text element: its words, its characters as written or as the references
// &#xNN; that stand for some, and its parts (a superscript, say) joined,
// and where it is anchored on the page: its x and y, or where its
// transform, "matrix(a b c d x y)", puts its origin.
struct Text {
  std::string words;
  double x, y;
};

inline std::vector<Text> texts(std::string_view svg) {
  std::vector<Text> found;
  for (std::size_t at : elements(svg, "text")) {
    const std::string matrix = attribute(svg, at, "transform");
    Text text{"", 0, 0};
    if (matrix.empty()) {
      text.x = std::stod(attribute(svg, at, "x")), text.y = std::stod(attribute(svg, at, "y"));
    } else {
      const std::size_t last = matrix.rfind(' '), before = matrix.rfind(' ', last - 1);
      text.x = std::stod(matrix.substr(before + 1)), text.y = std::stod(matrix.substr(last + 1));
    }
    const std::size_t end = svg.find("</text>", at);
    bool in_tag = false;
    for (std::size_t c = svg.find('>', at) + 1; c < end; ++c) {
      if (svg[c] == '<' || svg[c] == '>') {
        in_tag = svg[c] == '<';
      } else if (in_tag) {
      } else if (svg.substr(c, 3) == "&#x") {
        const std::size_t semicolon = svg.find(';', c);
        text.words += static_cast<char>(
            std::stoi(std::string(svg.substr(c + 3, semicolon - c - 3)), nullptr, 16));
        c = semicolon;
      } else {
        text.words += svg[c];
      }
    }
    found.push_back(text);
  }
  return found;
}

// Whether some text of the picture reads `words`.
inline bool shows(std::string_view svg, std::string_view words) {
  const std::vector<Text> all = texts(svg);
  return std::ranges::any_of(all, [&](const Text& text) { return text.words == words; });
}

struct Point {
  double x, y;
};

// The points of each subpath of path data ("M1,2 L3,4", "m1 2h3v-4l.5-.5
// 1 1m5 5z"), in the order they are drawn: the commands M, L, H, V and Z,
// absolute or relative, with their pairs repeated.
inline std::vector<std::vector<Point>> subpaths(std::string_view d) {
  std::vector<std::vector<Point>> found;
  Point current{0, 0}, start{0, 0};
  char command = 0;
  std::size_t at = 0;
  auto next_number = [&] {
    while (at < d.size() && (d[at] == ' ' || d[at] == ',')) ++at;
    std::size_t end = at;
    if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
    bool point = false;
    while (end < d.size() && (std::isdigit(static_cast<unsigned char>(d[end])) != 0 ||
                              (d[end] == '.' && !point)))
      point = point || d[end] == '.', ++end;
    if (end < d.size() && (d[end] == 'e' || d[end] == 'E')) {
      ++end;
      if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
      while (end < d.size() && std::isdigit(static_cast<unsigned char>(d[end])) != 0) ++end;
    }
    const double value = std::stod(std::string(d.substr(at, end - at)));
    at = end;
    return value;
  };
  while (true) {
    while (at < d.size() && (d[at] == ' ' || d[at] == ',')) ++at;
    if (at >= d.size()) break;
    if (std::isalpha(static_cast<unsigned char>(d[at])) != 0) command = d[at++];
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    const Point from = relative ? current : Point{0, 0};
    const bool moved = std::toupper(static_cast<unsigned char>(command)) == 'M';
    switch (std::toupper(static_cast<unsigned char>(command))) {
      case 'M':
      case 'L': {
        const double x = next_number(), y = next_number();
        // A relative moveto first in the data is absolute: `current` is 0, 0.
        current = {from.x + x, from.y + y};
        if (std::toupper(static_cast<unsigned char>(command)) == 'M') {
          start = current;
          command = relative ? 'l' : 'L';  // pairs after a moveto are lines
        }
        break;
      }
      case 'H':
        current.x = (relative ? current.x : 0) + next_number();
        break;
      case 'V':
        current.y = (relative ? current.y : 0) + next_number();
        break;
      case 'Z':
        current = start;
        break;
      default:
        return found;  // a command the pictures do not write
    }
    if (moved || found.empty()) found.emplace_back();
    found.back().push_back(current);
  }
  return found;
}

// The points of path data, every subpath's after the one before.
inline std::vector<Point> path_points(std::string_view d) {
  std::vector<Point> points;
  for (const std::vector<Point>& subpath : subpaths(d))
    points.insert(points.end(), subpath.begin(), subpath.end());
  return points;
}

// Where the value of iteration `k` of `n` stands along a line drawn from
// the first to the last, evenly apart, whose points between may be left
// out where a straight line through the points kept shows them: its x, and
// its y on the line drawn.
inline double x_of(const std::vector<Point>& line, std::size_t k, std::size_t n) {
  return line.front().x + (line.back().x - line.front().x) * static_cast<double>(k) /
                              static_cast<double>(n - 1);
}
inline double y_at(const std::vector<Point>& line, double x) {
  for (std::size_t i = 1; i < line.size(); ++i)
    if (x <= line[i].x + 1e-9) {
      const Point a = line[i - 1], b = line[i];
      return b.x == a.x ? b.y : a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  return line.back().y;
}

// Whether an attribute's number is `expected`'s, as written to a tenth.
inline bool same_number(const std::string& written, std::string_view expected) {
  return !written.empty() &&
         std::fabs(std::stod(written) - std::stod(std::string(expected))) < 0.05;
}

// The points of each line of our own drawn in `colour` ("#d55e00"), and
// `width` ("1.60") when one is given, in the order they are drawn: a
// subpath each, since lines drawn alike are one path, unfilled (ours by the
// group around them). The plotting library's lines say no width.
inline std::vector<std::vector<Point>> lines(std::string_view svg, std::string_view colour,
                                             std::string_view width = "") {
  std::vector<std::vector<Point>> found;
  for (std::size_t at : elements(svg, "path")) {
    const std::string fill = attribute(svg, at, "fill");
    if (attribute(svg, at, "stroke") != colour || (!fill.empty() && fill != "none")) continue;
    const std::string drawn_width = attribute(svg, at, "stroke-width");
    if (drawn_width.empty() || (!width.empty() && !same_number(drawn_width, width))) continue;
    for (std::vector<Point>& line : subpaths(attribute(svg, at, "d"))) found.push_back(std::move(line));
  }
  return found;
}

// Where each marker of our own filled with `colour` stands (the centre of
// its shape), each group the vertices of one unstroked path that shows its
// marker at every vertex, in the order they are drawn.
inline std::vector<std::vector<Point>> markers(std::string_view svg, std::string_view colour) {
  std::vector<std::string> shown;  // the styles that show a marker of that colour
  for (std::size_t at : elements(svg, "marker")) {
    const std::size_t shape = svg.find("<path", at);
    if (shape != std::string_view::npos && attribute(svg, shape, "fill") == colour)
      shown.push_back("marker:url(#" + attribute(svg, at, "id") + ")");
  }
  std::vector<std::vector<Point>> found;
  for (std::size_t at : elements(svg, "path"))
    if (attribute(svg, at, "stroke") == "none" &&
        std::ranges::find(shown, attribute(svg, at, "style")) != shown.end())
      found.push_back(path_points(attribute(svg, at, "d")));
  return found;
}

struct Rgb {
  int red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// An image of the picture: where it stands on the page and its pixels.
struct Image {
  double x = 0, y = 0, width = 0, height = 0;
  int columns = 0, rows = 0;  // its pixels
  std::vector<Rgb> pixels;    // row by row from the top
  // The pixel at a fraction of its width and of its height from the top.
  Rgb at(double fx, double fy) const {
    const int column = std::min(columns - 1, static_cast<int>(fx * columns));
    const int row = std::min(rows - 1, static_cast<int>(fy * rows));
    return pixels[static_cast<std::size_t>(row) * columns + column];
  }
};

inline std::string from_base64(std::string_view text) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  int bits = 0, value = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) continue;  // '=' at the end
    value = (value << 6 | static_cast<int>(digit)) & 0xffffff, bits += 6;
    if (bits >= 8) bits -= 8, bytes += static_cast<char>(value >> bits & 255);
  }
  return bytes;
}

// A PNG file's pixels, read by libpng: its columns, its rows and its
// colours row by row; none if it cannot be read.
inline Image png_pixels(const std::string& file) {
  Image image;
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&read, file.data(), file.size())) {
    read.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(read));
    if (png_image_finish_read(&read, nullptr, bytes.data(), 0, nullptr)) {
      image.columns = static_cast<int>(read.width), image.rows = static_cast<int>(read.height);
      for (std::size_t b = 0; b + 2 < bytes.size(); b += 3)
        image.pixels.push_back({bytes[b], bytes[b + 1], bytes[b + 2]});
    }
  }
  return image;
}

inline Image png_of_data_uri(const std::string& data) {
  return png_pixels(from_base64(data.substr(data.find(',') + 1)));
}

// Every image of the picture, in the order it is drawn: an <image> of its
// own, or a viewport (<svg viewBox>) onto a part of a sheet, an <image>
// with an id that it uses (<use href="#id">); its pixels those of its part.
inline std::vector<Image> images(std::string_view svg) {
  std::vector<std::size_t> starts;
  for (std::size_t at : elements(svg, "image"))
    if (attribute(svg, at, "id").empty()) starts.push_back(at);
  const std::vector<std::size_t> viewports = elements(svg, "svg");
  for (std::size_t v = 1; v < viewports.size(); ++v) starts.push_back(viewports[v]);
  std::ranges::sort(starts);
  std::vector<Image> found;
  for (std::size_t at : starts) {
    Image image;
    if (svg.substr(at, 4) == "<svg") {
      const std::size_t use = svg.find("<use", at);
      const std::string id = attribute(svg, use, "href").substr(1);
      const std::size_t sheet = svg.find("id=\"" + id + "\"");
      Image whole = png_of_data_uri(attribute(svg, svg.rfind("<image", sheet), "href"));
      const std::string box = attribute(svg, at, "viewBox");
      std::vector<int> part;  // x, y, columns, rows
      for (std::size_t from = 0; from < box.size();) {
        const std::size_t space = std::min(box.find(' ', from), box.size());
        part.push_back(std::stoi(box.substr(from, space - from)));
        from = space + 1;
      }
      image.columns = part.at(2), image.rows = part.at(3);
      for (int r = 0; r < image.rows; ++r)
        for (int c = 0; c < image.columns; ++c)
          image.pixels.push_back(
              whole.pixels.at(static_cast<std::size_t>((part[1] + r) * whole.columns + part[0] + c)));
    } else {
      image = png_of_data_uri(attribute(svg, at, "href"));
    }
    image.x = std::stod(attribute(svg, at, "x")), image.y = std::stod(attribute(svg, at, "y"));
    image.width = std::stod(attribute(svg, at, "width"));
    image.height = std::stod(attribute(svg, at, "height"));
    found.push_back(image);
  }
  return found;
}

}  // namespace svg_reading
