// The test driver: one grid from its announcement to its map.
#pragma once

#include <cstdint>

#include "console/line.h"

namespace driver {

void TSTRUN(float* AS, float* AN, float* AP, float* AE, float* AW, float* B, float* XGS,
            float* XSOR, float* XHSV, float* WK1, float* WK2, float* WK3, float* WK4,
            std::int16_t NX, std::int16_t NY, std::int16_t NXY, console::Line& LINE);

// The first stage: announces the grid and builds Laplace's equation in band
// form over nodes 1..NXY, with 1 on the first row and column and 0 on the
// last row and column.
void build_problem(float* AS, float* AN, float* AP, float* AE, float* AW, float* B,
                   std::int16_t NX, std::int16_t NY, std::int16_t NXY, console::Line& LINE);

// ERR0, ERRN and IFAIL live as long as the program and start at zero; a new
// run of the program starts them afresh.
void reset_tstrun();

}  // namespace driver
