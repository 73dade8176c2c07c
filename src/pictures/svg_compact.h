// The plotting library's SVG text made compact, the picture the same: it
// writes every tick and line as an element of its own, an attribute a
// line, opacities of 1 and a character a numeric reference, which made
// most of a small grid's pictures. Runs of lines drawn alike become one
// path, runs of texts clipped alike one group, and what says nothing new
// (defaults, layout, trailing zeros, references to plain characters) goes.
#pragma once

#include <string>
#include <string_view>

namespace pictures {

std::string compact_svg(std::string_view svg);

}  // namespace pictures
