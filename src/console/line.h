// The program's one shared text line: the typed input, every report line and
// the map row in turn.
#pragma once

#include <array>

namespace console {

using Line = std::array<char, 82>;

}  // namespace console
