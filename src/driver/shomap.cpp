// SHOMAP: ten levels of a solution as characters, one grid row a screen row.
#include "driver/shomap.h"

#include <cmath>

#include "console/fields.h"
#include "console/screen.h"
#include "vis/vis.h"

namespace driver {
namespace {

constexpr char kLevels[] = "0 1 2 3 4 5 6 7 8 9";  // positions 1 to 19

// Position 1 to 19 in the level string of a value, from
// v = (x - min)*18/(max - min) + 1 + 0.5 at 64-bit precision. A solution
// without range shows its minimum everywhere.
int level(float x, float minimum, float maximum) {
  if (maximum == minimum) return 1;
  const long double v = (static_cast<long double>(x) - minimum) * 18 /
                            (static_cast<long double>(maximum) - minimum) +
                        1 + 0.5L;
  if (!(v >= 1)) return 1;
  if (v >= 19) return 19;
  return static_cast<int>(v);
}

}  // namespace

void SHOMAP(const float* X, std::int16_t NX, std::int16_t NY, std::int16_t NXY,
            console::Line& MAPROW, console::Line& REPORT) {
  console::PUTTXT("<");
  std::int16_t lowest = 1, highest = 1;
  vis::VIMIN(lowest, X, 1, NXY);
  vis::VIMAX(highest, X, 1, NXY);
  const float minimum = X[lowest - 1], maximum = X[highest - 1];
  console::LineWriter(REPORT)
      .text("MINIMUM=")
      .general(minimum, 9, 2)
      .text("  MAXIMUM=")
      .general(maximum, 9, 2)
      .text("<");
  console::PUTTXT(REPORT);
  console::PUTTXT("<");
  MAPROW[NX] = '<';
  for (int J = 1; J <= NY; ++J) {
    for (int I = 1; I <= NX; ++I)
      MAPROW[I - 1] = kLevels[level(X[(J - 1) * NX + I - 1], minimum, maximum) - 1];
    console::PUTTXT(MAPROW);
  }
}

}  // namespace driver
