// The plotting library's SVG text made compact, the picture the same: it
// writes every tick and line as an element of its own, each piece of text
// in a group of its own with a transform, an attribute a line, six decimals
// a number and a character a numeric reference, which made most of a small
// grid's pictures. Here its drawing stands in page points, y down, as ours
// does; runs of lines drawn alike become one path in short path data; texts
// are placed by x and y, in groups that say their size and anchor once; and
// what says nothing (defaults, a clip to the whole page, layout, references
// to plain characters) goes.
#pragma once

#include <string>
#include <string_view>

namespace pictures {

std::string compact_svg(std::string_view svg);

}  // namespace pictures
