// The old platform's integer, 16 bits wide: the type of the program's
// counts, sizes, strides and outcome codes.
#pragma once

#include <cstdint>

using i16 = std::int16_t;
