// The progress row that every solver rewrites once an iteration.
#include "console/fields.h"
#include "console/screen.h"
#include "solvers/solvers.h"

namespace solvers {

void show_progress(i16 iteration, float ERRN, console::Line& LINE) {
  console::CLRLIN();
  console::LineWriter(LINE)
      .text("iteration=")
      .integer(iteration, 5)
      .text("  error=")
      .fixed(ERRN, 8, 5)
      .text("_");
  console::PUTTXT(LINE);
}

}  // namespace solvers
