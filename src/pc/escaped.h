// Text from outside (a path, a terminal type) made safe to print in a
// message: nothing in it can act on the terminal that shows the message.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// `text` with the bytes of each control character (C0, DEL and C1) and each
// byte that is not part of a UTF-8 character written as \xHH, and the
// backslash as \\; the rest as it is.
std::string escaped(std::string_view text);

}  // namespace pc
