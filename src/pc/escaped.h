// Text from outside (a path, a terminal type) made safe to print in a
// message: nothing in it can act on the terminal that shows the message.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// `text` with a line feed, tab and carriage return written as \n, \t and
// \r, the bytes of every other control character (C0, DEL and C1) and of
// each byte that is not part of a UTF-8 character as \xHH, and the
// backslash as \\; the rest, UTF-8 letters included, as it is.
std::string escaped(std::string_view text);

}  // namespace pc
