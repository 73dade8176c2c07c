// Reading back what a report picture shows: its text, its lines and its
// images' pixels, from the SVG text as the canvas writes it.
#pragma once

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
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
// and where it is anchored on the page.
struct Text {
  std::string words;
  double x, y;
};

inline std::vector<Text> texts(std::string_view svg) {
  const std::string box = attribute(svg, svg.find("<svg"), "viewBox");
  const double height = std::stod(box.substr(box.rfind(' ')));
  std::vector<Text> found;
  for (std::size_t at : elements(svg, "text")) {
    // PLplot's text stands in its own coordinates, y up from the bottom:
    // "matrix(a b c d x y)".
    const std::string matrix = attribute(svg, at, "transform");
    const std::size_t last = matrix.rfind(' '), before = matrix.rfind(' ', last - 1);
    Text text{"", std::stod(matrix.substr(before + 1)),
              height - std::stod(matrix.substr(last + 1))};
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

// The points of each line of our own drawn in `colour` ("#d55e00"), and
// `width` ("1.60") when one is given, in the order they are drawn.
inline std::vector<std::vector<Point>> lines(std::string_view svg, std::string_view colour,
                                             std::string_view width = "") {
  std::vector<std::vector<Point>> found;
  for (std::size_t at : elements(svg, "polyline")) {
    if (attribute(svg, at, "stroke") != colour || attribute(svg, at, "fill") != "none") continue;
    if (!width.empty() && attribute(svg, at, "stroke-width") != width) continue;
    const std::string list = attribute(svg, at, "points");
    std::vector<Point> points;
    for (std::size_t from = 0; from < list.size();) {
      const std::size_t comma = list.find(',', from), space = list.find(' ', comma);
      points.push_back({std::stod(list.substr(from, comma - from)),
                        std::stod(list.substr(comma + 1, space - comma - 1))});
      from = space == std::string::npos ? list.size() : space + 1;
    }
    found.push_back(points);
  }
  return found;
}

// Where each marker of our own in `colour` starts: the first point of its
// shape, each a path of markers, in the order they are drawn.
inline std::vector<std::vector<Point>> markers(std::string_view svg, std::string_view colour) {
  std::vector<std::vector<Point>> found;
  for (std::size_t at : elements(svg, "path")) {
    if (attribute(svg, at, "fill") != colour) continue;
    const std::string d = attribute(svg, at, "d");
    std::vector<Point> starts;
    for (std::size_t m = d.find('M'); m != std::string::npos; m = d.find('M', m + 1)) {
      const std::size_t comma = d.find(',', m);
      starts.push_back({std::stod(d.substr(m + 1, comma - m - 1)), std::stod(d.substr(comma + 1))});
    }
    found.push_back(starts);
  }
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

// Every image of the picture, its PNG data read by libpng.
inline std::vector<Image> images(std::string_view svg) {
  std::vector<Image> found;
  for (std::size_t at : elements(svg, "image")) {
    Image image;
    image.x = std::stod(attribute(svg, at, "x")), image.y = std::stod(attribute(svg, at, "y"));
    image.width = std::stod(attribute(svg, at, "width"));
    image.height = std::stod(attribute(svg, at, "height"));
    const std::string data = attribute(svg, at, "xlink:href");
    const std::string file = from_base64(data.substr(data.find(',') + 1));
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
    found.push_back(image);
  }
  return found;
}

}  // namespace svg_reading
