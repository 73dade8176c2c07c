// Compacting the library's SVG: one pass over its elements.
#include "pictures/svg_compact.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace pictures {
namespace {

// Attributes that say what is so anyway; the font of every piece of text
// is said once, on the picture.
constexpr std::string_view kSaidAnyway[] = {
    R"( fill-opacity="1.000000")", R"( stroke-opacity="1.000000")",
    R"( dominant-baseline="no-change")",
    R"( font-family="sans-serif" font-style="normal" font-weight="normal")"};
constexpr std::string_view kSaidOfText[] = {R"( fill="#000000")", R"( x="0.000000")"};

void replace_all(std::string& text, std::string_view what, std::string_view with = {}) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// A tag on one line, without what it need not say.
std::string tidy(std::string_view tag) {
  std::string tidied;
  tidied.reserve(tag.size());
  for (const char c : tag) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
    if (blank && (tidied.empty() || tidied.back() == ' ')) continue;
    tidied += blank ? ' ' : c;
  }
  for (const std::string_view end : {" />", " >"})
    if (tidied.ends_with(end)) tidied.erase(tidied.size() - end.size(), 1);
  for (const std::string_view attribute : kSaidAnyway) replace_all(tidied, attribute);
  if (tidied.starts_with("<text "))
    for (const std::string_view attribute : kSaidOfText) replace_all(tidied, attribute);
  replace_all(tidied, "\"1.000000e+00\"", "\"1\"");  // the library's line width
  // The library's numbers of six decimals to two, a hundredth of a point,
  // without trailing zeros.
  std::string numbers;
  numbers.reserve(tidied.size());
  for (std::size_t at = 0; at < tidied.size();) {
    const std::size_t point = tidied.find('.', at);
    const bool six = point != std::string::npos && point > 0 && point + 7 <= tidied.size() &&
                     std::isdigit(static_cast<unsigned char>(tidied[point - 1])) != 0 &&
                     std::all_of(tidied.begin() + point + 1, tidied.begin() + point + 7,
                                 [](char c) { return c >= '0' && c <= '9'; }) &&
                     (point + 7 == tidied.size() ||
                      std::string_view("0123456789e").find(tidied[point + 7]) == std::string::npos);
    if (!six) {
      numbers.append(tidied, at, point == std::string::npos ? std::string::npos : point + 1 - at);
      at = point == std::string::npos ? tidied.size() : point + 1;
      continue;
    }
    std::size_t start = point;
    while (start > at && (std::isdigit(static_cast<unsigned char>(tidied[start - 1])) != 0 ||
                          tidied[start - 1] == '-'))
      --start;
    numbers.append(tidied, at, start - at);
    char digits[32];
    const double value = std::stod(tidied.substr(start, point + 7 - start));
    std::string rounded(digits, std::to_chars(digits, digits + sizeof digits, value,
                                              std::chars_format::fixed, 2).ptr);
    while (rounded.back() == '0') rounded.pop_back();
    if (rounded.back() == '.') rounded.pop_back();
    if (rounded == "-0") rounded = "0";
    numbers += rounded;
    at = point + 7;
  }
  tidied = std::move(numbers);
  if (tidied.starts_with("<svg ")) tidied.insert(tidied.size() - 1, R"( font-family="sans-serif")");
  return tidied;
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

}  // namespace

std::string compact_svg(std::string_view svg) {
  std::string out;
  out.reserve(svg.size() / 2);
  // A run of lines drawn alike: their attributes, and their points as a path.
  std::string run_attributes, run_path;
  auto end_run = [&] {
    if (run_path.empty()) return;
    out += "<path" + run_attributes + " d=\"" + run_path + "\"/>";
    run_path.clear();
  };
  std::vector<std::string> groups;  // the open groups' tags
  std::string closed_group;         // the group closed last, if nothing came after it
  std::size_t closed_at = 0;        // where its end tag stands in `out`
  int in_tspan = 0;
  for (std::size_t at = 0; at < svg.size();) {
    if (svg[at] != '<') {
      const std::size_t next = std::min(svg.find('<', at), svg.size());
      const std::string_view text = svg.substr(at, next - at);
      at = next;
      const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
      if (blank && in_tspan == 0) continue;
      end_run();
      closed_group.clear();
      append_text(out, text);
      continue;
    }
    const std::size_t end = svg.find('>', at);
    if (end == std::string_view::npos) {
      out += svg.substr(at);
      break;
    }
    const std::string tag = tidy(svg.substr(at, end + 1 - at));
    at = end + 1;
    if (tag.starts_with("<polyline ") && tag.ends_with("\"/>")) {
      const std::size_t points = tag.find(" points=\"");
      if (points != std::string::npos) {
        const std::string attributes = tag.substr(9, points - 9);
        if (run_path.empty() || attributes != run_attributes) end_run(), run_attributes = attributes;
        run_path += 'M';
        run_path.append(tag, points + 9, tag.size() - 3 - (points + 9));
        closed_group.clear();
        continue;
      }
    }
    end_run();
    if (tag.starts_with("<g ") && tag == closed_group && closed_at + 4 == out.size()) {
      out.resize(closed_at);  // the group closed last goes on
      groups.push_back(tag);
      closed_group.clear();
      continue;
    }
    closed_group.clear();
    if (tag.starts_with("<g ") || tag == "<g>") groups.push_back(tag);
    if (tag == "</g>" && !groups.empty()) {
      closed_group = groups.back();
      groups.pop_back();
      closed_at = out.size();
    }
    if (tag.starts_with("<tspan")) ++in_tspan;
    if (tag == "</tspan>" && in_tspan > 0) --in_tspan;
    out += tag;
  }
  end_run();
  return out;
}

}  // namespace pictures
