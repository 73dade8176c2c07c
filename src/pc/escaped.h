// Text from outside the program (a path, TERM) as it goes into a message:
// one line that the terminal shows as it is, whatever bytes the text holds.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// `text` with each control character written as an escape: \n, \t and the
// like, \xNN for the others (C1 controls in UTF-8 as their two bytes), and
// a backslash as \\. Every other byte, UTF-8 letters included, is kept.
std::string escaped(std::string_view text);

}  // namespace pc
