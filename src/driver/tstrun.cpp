#include "driver/tstrun.h"

#include "console/screen.h"

namespace driver {

void reset_tstrun() {}

void TSTRUN(float* /*AS*/, float* /*AN*/, float* /*AP*/, float* /*AE*/, float* /*AW*/,
            float* /*B*/, float* /*XGS*/, float* /*XSOR*/, float* /*XHSV*/, float* /*WK1*/,
            float* /*WK2*/, float* /*WK3*/, float* /*WK4*/, std::int16_t NX, std::int16_t NY,
            std::int16_t NXY, console::Line& LINE) {
  console::LineWriter(LINE)
      .text("number of grid points=")
      .integer(NX, 2)
      .text("*")
      .integer(NY, 2)
      .text("=")
      .integer(NXY, 4)
      .text("<");
  console::PUTTXT(LINE.data());
}

}  // namespace driver
