// Compacting the library's SVG: one pass over its elements.
#include "pictures/svg_compact.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "pictures/path_data.h"

namespace pictures {
namespace {

// A tag: its name ("/g" for an end tag) and its attributes in order.
struct Tag {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  bool empty = false;  // written "<.../>"
  std::string value(std::string_view key) const {
    for (const auto& [name, value] : attributes)
      if (name == key) return value;
    return "";
  }
  void erase(std::string_view key) {
    std::erase_if(attributes, [&](const auto& attribute) { return attribute.first == key; });
  }
};

bool blank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// The tag between '<' and '>'.
Tag parse_tag(std::string_view text) {
  Tag tag;
  std::size_t at = 0;
  while (at < text.size() && !blank(text[at]) && text[at] != '/') ++at;
  tag.name = text.substr(0, at);
  if (at == 0 && text.starts_with('/')) {  // "/g"
    tag.name = text;
    while (!tag.name.empty() && blank(tag.name.back())) tag.name.pop_back();
    return tag;
  }
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) ++at;
    if (at >= text.size()) break;
    if (text[at] == '/') {
      tag.empty = true;
      ++at;
      continue;
    }
    const std::size_t equals = text.find('=', at);
    const std::size_t open = equals == std::string_view::npos ? equals : text.find('"', equals);
    const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    if (close == std::string_view::npos) break;  // not an attribute: the rest goes
    std::string_view key = text.substr(at, equals - at);
    while (!key.empty() && blank(key.back())) key.remove_suffix(1);
    tag.attributes.emplace_back(std::string(key), std::string(text.substr(open + 1, close - open - 1)));
    at = close + 1;
  }
  return tag;
}

std::string write_tag(const Tag& tag) {
  std::string text = "<" + tag.name;
  for (const auto& [name, value] : tag.attributes) text += " " + name + "=\"" + value + "\"";
  return text + (tag.empty ? "/>" : ">");
}

double number(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Numbers in a list ("1 2,3"), whatever parts them.
std::vector<double> numbers(std::string_view text) {
  std::vector<double> found;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find_first_of(" ,\n\t\r", at), text.size());
    if (end > at) found.push_back(number(text.substr(at, end - at)));
    at = end + 1;
  }
  return found;
}

std::string tenths(double value) {
  std::string text;
  append_tenths(text, value);
  return text;
}

// A number written as short as it shows: the library's 1.000000e+00 as 1.
std::string short_number(std::string_view text) {
  const double value = number(text);
  char digits[32];
  std::string written(digits, std::to_chars(digits, digits + sizeof digits, value,
                                            std::chars_format::fixed, 3).ptr);
  while (written.back() == '0') written.pop_back();
  if (written.back() == '.') written.pop_back();
  return written == "-0" ? "0" : written;
}

// Attributes that say what is so anyway; the font of every piece of text is
// said once, on the picture.
bool says_nothing(const std::pair<std::string, std::string>& attribute) {
  const auto& [name, value] = attribute;
  if (name == "fill-opacity" || name == "stroke-opacity") return number(value) == 1;
  return name == "dominant-baseline" || name == "font-family" || name == "font-style" ||
         name == "font-weight" || name == "xml:space";
}

// Text between tags, its references to plain characters written as them.
void append_text(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, 3) == "&#x") {
      const std::size_t end = text.find(';', at);
      if (end != std::string_view::npos && end - at == 5 && std::isxdigit(text[at + 3]) &&
          std::isxdigit(text[at + 4])) {
        const char c = static_cast<char>(std::stoi(std::string(text.substr(at + 3, 2)), nullptr, 16));
        if (c >= 0x20 && c < 0x7F && std::string_view("<>&\"'").find(c) == std::string_view::npos) {
          out += c;
          at = end + 1;
          continue;
        }
      }
    }
    out += text[at++];
  }
}

// Whether text shows its blanks only where kept: at an end, or two together.
bool needs_kept_blanks(std::string_view text) {
  return text.starts_with(' ') || text.ends_with(' ') || text.find("  ") != std::string_view::npos;
}

class Compactor {
 public:
  std::string run(std::string_view svg);

 private:
  void element(Tag tag);
  void text_start(Tag tag);
  void line(const Tag& tag);
  void clip_path(std::string_view svg, std::size_t& at, const Tag& tag);
  // Before anything else than a text or a line of the run: the run and the
  // text group end.
  void end_run();
  void end_texts();
  // A point of the library's on the page.
  double page_y(double y) const { return flipped_ ? flip_ - y : y; }

  std::string out_;
  double width_ = 0, height_ = 0;  // the page's, in points
  bool flipped_ = false;           // inside the library's group with y up
  double flip_ = 0;                // its y of the page's top
  // The open groups: written, left out, or the library's with y up.
  enum class Group { kWritten, kLeftOut, kFlipped };
  std::vector<Group> groups_;
  std::set<std::string> page_clips_;  // clips to the whole page, which clip nothing
  std::string run_style_;
  PathData run_;
  bool texts_open_ = false;        // a group of texts is open
  std::string texts_style_;        // its attributes
  int in_text_ = 0;
  std::string text_content_;       // of the text being written
  std::size_t text_start_ = 0;     // where its tag stands in out_
  std::vector<bool> tspans_;       // the open tspans: whether each was written
};

void Compactor::end_run() {
  if (run_.empty()) return;
  out_ += "<path" + run_style_ + " d=\"" + run_.take() + "\"/>";
}

void Compactor::end_texts() {
  end_run();
  if (texts_open_) out_ += "</g>";
  texts_open_ = false;
}

void Compactor::line(const Tag& tag) {
  std::string style;
  for (const auto& attribute : tag.attributes) {
    if (attribute.first == "points" || says_nothing(attribute)) continue;
    if (attribute.first == "stroke-width") {
      const std::string width = short_number(attribute.second);
      if (width != "1") style += " stroke-width=\"" + width + "\"";
      continue;
    }
    style += " " + attribute.first + "=\"" + attribute.second + "\"";
  }
  if (style != run_style_) end_run();
  if (texts_open_) end_texts();
  run_style_ = style;
  const std::vector<double> points = numbers(tag.value("points"));
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    if (i == 0)
      run_.move(points[i], page_y(points[i + 1]));
    else
      run_.line(points[i], page_y(points[i + 1]));
  }
}

void Compactor::text_start(Tag tag) {
  end_run();
  // The library's transform and offsets, with its y up turned to the page's.
  std::vector<double> m = numbers(tag.value("transform").substr(
      std::min(tag.value("transform").find('(') + 1, tag.value("transform").size())));
  if (m.size() != 6) m = {1, 0, 0, flipped_ ? -1.0 : 1.0, 0, 0};
  if (flipped_) m = {m[0], -m[1], m[2], -m[3], m[4], flip_ - m[5]};
  const double x = number(tag.value("x")), y = number(tag.value("y"));
  std::string style;
  const std::string size = tag.value("font-size"), anchor = tag.value("text-anchor");
  if (!size.empty() && size != "14") style += " font-size=\"" + size + "\"";
  if (!anchor.empty() && anchor != "start") style += " text-anchor=\"" + anchor + "\"";
  if (!texts_open_ || style != texts_style_) {
    end_texts();
    if (!style.empty()) out_ += "<g" + style + ">", texts_open_ = true;
    texts_style_ = style;
  }
  text_start_ = out_.size();
  const std::string fill = tag.value("fill");
  const std::string colour = fill.empty() || fill == "#000000" ? "" : " fill=\"" + fill + "\"";
  const bool upright = std::fabs(m[0] - 1) < 1e-6 && std::fabs(m[1]) < 1e-6 &&
                       std::fabs(m[2]) < 1e-6 && std::fabs(m[3] - 1) < 1e-6;
  if (upright) {
    // Upright text at whole points: half a point is no shift a reader sees
    // in a letter 14 points high, and most of the picture's texts are these.
    out_ += "<text x=\"" + std::to_string(std::lround(m[4] + x)) + "\" y=\"" +
            std::to_string(std::lround(m[5] + y)) + "\"" + colour + ">";
  } else {
    out_ += "<text transform=\"matrix(";
    for (int i = 0; i < 4; ++i) out_ += short_number(std::to_string(m[i])) + " ";
    out_ += tenths(m[4]) + " " + tenths(m[5]) + ")\"";
    if (tenths(x) != "0") out_ += " x=\"" + tenths(x) + "\"";
    if (tenths(y) != "0") out_ += " y=\"" + tenths(y) + "\"";
    out_ += colour + ">";
  }
  text_content_.clear();
}

void Compactor::clip_path(std::string_view svg, std::size_t& at, const Tag& tag) {
  // Its shape, up to its end tag.
  const std::size_t end = svg.find("</clipPath>", at);
  const std::string_view inside = svg.substr(at, end == std::string_view::npos ? end : end - at);
  at = end == std::string_view::npos ? svg.size() : end + 11;
  const std::size_t polygon = inside.find("<polygon");
  std::vector<double> points;
  if (polygon != std::string_view::npos)
    points = numbers(parse_tag(inside.substr(polygon + 1, inside.find('>', polygon) - polygon - 1))
                         .value("points"));
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    left = std::min(left, points[i]), right = std::max(right, points[i]);
    top = std::min(top, page_y(points[i + 1])), bottom = std::max(bottom, page_y(points[i + 1]));
  }
  constexpr double kNear = 0.1;  // a point's tenth
  if (left <= kNear && top <= kNear && right >= width_ - kNear && bottom >= height_ - kNear) {
    page_clips_.insert(tag.value("id"));
    return;
  }
  end_texts();
  PathData shape;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2)
    i == 0 ? shape.move(points[i], page_y(points[i + 1]))
           : shape.line(points[i], page_y(points[i + 1]));
  out_ += "<clipPath id=\"" + tag.value("id") + "\"><path d=\"" + shape.take() + "z\"/></clipPath>";
}

void Compactor::element(Tag tag) {
  std::erase_if(tag.attributes, says_nothing);
  if (tag.name == "text") {
    ++in_text_;
    text_start(std::move(tag));
    return;
  }
  if (tag.name == "/text") {
    if (in_text_ > 0) --in_text_;
    if (needs_kept_blanks(text_content_)) out_.insert(text_start_ + 5, " xml:space=\"preserve\"");
    out_ += "</text>";
    return;
  }
  if (tag.name == "tspan") {
    const bool written = !tag.attributes.empty();
    tspans_.push_back(written);
    if (written) {
      for (auto& [name, value] : tag.attributes)
        if (name == "dy" || name == "dx") value = tenths(number(value));
      out_ += write_tag(tag);
    }
    return;
  }
  if (tag.name == "/tspan") {
    if (!tspans_.empty() && tspans_.back()) out_ += "</tspan>";
    if (!tspans_.empty()) tspans_.pop_back();
    return;
  }
  if (tag.name == "polyline" && !tag.value("points").empty()) {
    line(tag);
    return;
  }
  if (tag.name.starts_with('?') || tag.name.starts_with('!')) return;  // the XML declaration, DOCTYPE
  if (tag.name == "g") {
    const std::string transform = tag.value("transform");
    if (transform.starts_with("matrix(1 0 0 -1 0 ")) {  // the library's y up
      flipped_ = true;
      flip_ = numbers(transform.substr(7, transform.size() - 8)).back();
      groups_.push_back(Group::kFlipped);
      return;
    }
    const std::string clip = tag.value("clip-path");
    if (tag.attributes.size() == 1 && clip.starts_with("url(#") &&
        page_clips_.contains(clip.substr(5, clip.size() - 6))) {
      groups_.push_back(Group::kLeftOut);
      return;
    }
    end_texts();
    groups_.push_back(Group::kWritten);
    out_ += write_tag(tag);
    return;
  }
  if (tag.name == "/g") {
    const Group group = groups_.empty() ? Group::kWritten : groups_.back();
    if (!groups_.empty()) groups_.pop_back();
    if (group == Group::kWritten) end_texts(), out_ += "</g>";
    if (group == Group::kFlipped) flipped_ = false;
    return;
  }
  end_texts();
  if (tag.name == "svg") {
    tag.erase("version");
    tag.erase("xmlns:xlink");
    const std::vector<double> box = numbers(tag.value("viewBox"));
    if (box.size() == 4) width_ = box[2], height_ = box[3];
    tag.attributes.emplace_back("font-family", "sans-serif");
    tag.attributes.emplace_back("font-size", "14");
  }
  if (tag.name == "rect") {  // the ground: the whole page
    for (const char* nothing : {"x", "y"})
      if (number(tag.value(nothing)) == 0) tag.erase(nothing);
    if (tag.value("stroke") == "none") tag.erase("stroke");
  }
  out_ += write_tag(tag);
}

std::string Compactor::run(std::string_view svg) {
  out_.reserve(svg.size() / 3);
  for (std::size_t at = 0; at < svg.size();) {
    if (svg[at] != '<') {
      const std::size_t next = std::min(svg.find('<', at), svg.size());
      const std::string_view text = svg.substr(at, next - at);
      at = next;
      if (in_text_ == 0) continue;  // layout between tags
      const std::size_t before = out_.size();
      append_text(out_, text);
      text_content_ += out_.substr(before);
      continue;
    }
    const std::size_t end = svg.find('>', at);
    if (end == std::string_view::npos) break;
    const Tag tag = parse_tag(svg.substr(at + 1, end - at - 1));
    at = end + 1;
    if (tag.name == "clipPath") {
      clip_path(svg, at, tag);
      continue;
    }
    element(tag);
  }
  end_texts();
  return out_;
}

}  // namespace

std::string compact_svg(std::string_view svg) { return Compactor().run(svg); }

}  // namespace pictures
