// Rows of small maps on one scale.
#include "pictures/small_maps.h"

#include <algorithm>

#include "pictures/text.h"

namespace pictures {
namespace {

constexpr double kLongest = 64;        // a map's longer side
constexpr double kThinnest = 1.0 / 6;  // its shorter side's least share of that
constexpr double kLeast = 66;          // a column's least width: room for its labels
constexpr double kGap = 10, kNames = 130, kBarSpace = 120, kTop = 45;
constexpr double kAbove = 16, kBelow = 16;  // the labels' rows
constexpr double kLeastWidth = 800;         // room for the caption's lines

}  // namespace

Area small_map_area(int columns, int rows, double longest) {
  const double cell = longest / std::max(columns, rows);
  return {std::max(cell * columns, longest * kThinnest),
          std::max(cell * rows, longest * kThinnest)};
}

std::string small_maps(const std::string& heading, std::span<const SmallMapRow> rows, int columns,
                       int cell_rows, const ColourScale& scale, std::span<const Rgb> colours,
                       const char* bar_label, std::span<const std::string> caption) {
  const Area area = small_map_area(columns, cell_rows, kLongest);
  std::size_t most = 1;
  for (const SmallMapRow& row : rows) most = std::max(most, row.maps.size());
  const double pitch = std::max(area.width, kLeast) + kGap;
  const double row_height = kAbove + area.height + kBelow + kGap;
  const double maps_bottom = kTop + row_height * static_cast<double>(rows.size());
  // Room for a colour bar and its labels beside rows of thin maps: a
  // logarithmic one labels every decade.
  const double least_bar = scale.logarithmic ? 14 * (scale.high - scale.low) : 150;
  const double bar_bottom = std::max(maps_bottom - kGap, kTop + kAbove + least_bar + 40);
  const double width =
      std::max(kNames + pitch * static_cast<double>(most) + kBarSpace, kLeastWidth);
  const double height = bar_bottom + 60 + kRow * static_cast<double>(caption.size());
  Canvas canvas(width, height);
  canvas.text_height(kText);
  // A block of pixels a cell, the map's longer side 64 pixels or more: a
  // map is small, and its cells drawn as blocks where the viewer can.
  const int block =
      std::max(1, (64 + std::max(columns, cell_rows) - 1) / std::max(columns, cell_rows));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double top = kTop + row_height * static_cast<double>(r) + kAbove;
    canvas.page_window();
    canvas.pls().ptex(kNames - 10, top + area.height / 2, 1, 0, 1, rows[r].name.c_str());
    for (std::size_t m = 0; m < rows[r].maps.size(); ++m) {
      const SmallMap& map = rows[r].maps[m];
      const double left = kNames + pitch * static_cast<double>(m) + (pitch - kGap - area.width) / 2;
      const PagePoint from{left, top}, to{left + area.width, top + area.height};
      canvas.image(from, to, columns, cell_rows, map.cells, colours, block);
      const PagePoint frame[5] = {from, {to.x, from.y}, to, {from.x, to.y}, from};
      canvas.line(frame, kInk, 0.5);
      const double middle = left + area.width / 2;
      canvas.page_window();
      canvas.pls().ptex(middle, top - 8, 1, 0, 0.5, map.above.c_str());
      canvas.pls().ptex(middle, to.y + 13, 1, 0, 0.5, map.below.c_str());
    }
  }
  colour_bar(canvas, scale, bar_label, width - kBarSpace + 20, kTop + kAbove, bar_bottom - 40,
             colours);
  title(canvas, heading, 0, width, 25);
  text_lines(canvas, caption, kNames, bar_bottom + 40);
  return canvas.finish();
}

}  // namespace pictures
