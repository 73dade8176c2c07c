// The character map of a solution.
#pragma once

#include <cstdint>

#include "console/line.h"

namespace driver {

// Writes the minimum and maximum of X(1..NXY) into REPORT and shows it, then
// draws one row of MAPROW per grid row: each node a digit 0 to 9 when it lies
// near one of ten levels from the minimum to the maximum, a blank between.
// MAPROW and REPORT may be the same line.
void SHOMAP(const float* X, std::int16_t NX, std::int16_t NY, std::int16_t NXY,
            console::Line& MAPROW, console::Line& REPORT);

}  // namespace driver
