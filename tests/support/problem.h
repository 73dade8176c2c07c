// The node arrays with the test problem of one grid built, and the three
// solvers run on them with the driver's arguments. Building announces the
// grid, so a machine must be installed.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/exact.h"
#include "console/line.h"
#include "driver/tstrun.h"
#include "pc/machine.h"
#include "solvers/band.h"
#include "solvers/solvers.h"

struct Problem {
  solvers::NodeArrays a;
  console::Line LINE{};
  std::int16_t NX = 0, NY = 0, NXY = 0;
  float ERR0 = 0.0f, ERRN = 0.0f;
  std::int16_t IFAIL = -1;

  void grid(int nx, int ny) {
    NX = static_cast<std::int16_t>(nx), NY = static_cast<std::int16_t>(ny);
    NXY = static_cast<std::int16_t>(nx * ny);
    driver::build_problem(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(),
                          a.B.data(), NX, NY, NXY, LINE);
  }
  solvers::BandView band() const { return a.band(NX, NY); }

  void gs() {
    solvers::SOLVGS(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                    a.XGS.data(), NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
  }
  void sor() {
    solvers::SOLVSR(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                    a.XSOR.data(), NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
  }
  void hs() {
    solvers::SOLVHS(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                    a.XHSV.data(), a.WK1.data(), a.WK2.data(), a.WK3.data(), a.WK4.data(), NX,
                    NXY, ERR0, ERRN, LINE, IFAIL);
  }

  // The largest |B - A*x| over the nodes, in double: the report's residual.
  double true_residual(const std::vector<float>& x) const {
    return analysis::residual(band(), x.data());
  }
};

// The test problem of an n by n grid on a machine of its own.
struct SquareGrid : Problem {
  pc::Machine machine;
  pc::Machine::Use use{machine};
  explicit SquareGrid(int n = 80) { grid(n, n); }
};
