// The main routine and the run time's start-up around it.
#include "main/varno.h"

#include <cmath>
#include <exception>
#include <string>

#include "console/line.h"
#include "console/parsnm.h"
#include "console/screen.h"
#include "driver/tstrun.h"
#include "main/has87.h"
#include "pc/runtime.h"
#include "solvers/band.h"

namespace varno {

using console::PUTTXT;

// Rounds with floor(x + 0.5), so 2.4 gives 2 and -2.5 gives -2. The range is checked before the
// cast, because converting an out-of-range floating value to an integer is undefined.
std::int16_t grid_size(float typed) {
  // The sum is made in long double because a float sum could itself round up: 0.49999997 + 0.5
  // would become 1 in float, and the result 1 instead of 0.
  const long double rounded = std::floor(static_cast<long double>(typed) + 0.5L);
  // A NaN fails both range comparisons below and would reach the cast. As INT16_MIN it falls under
  // VARNO's minimum of 3 and is refused there.
  if (std::isnan(rounded)) return INT16_MIN;
  if (rounded > INT16_MAX) return INT16_MAX;
  if (rounded < INT16_MIN) return INT16_MIN;
  return static_cast<std::int16_t>(rounded);
}

void VARNO() {
  solvers::NodeArrays arrays;  // the thirteen node arrays, zero at start
  auto& [AS, AN, AP, AE, AW, B, XGS, XSOR, XHSV, WK1, WK2, WK3, WK4] = arrays;
  console::Line LINE{};
  std::int16_t NX = 0, NY = 0, NXY = 0, NUSED = 0, IERR = 0;

  console::CLRSCR();
  PUTTXT("VARNO/V1.2: VARNO matrix solvers<");
  PUTTXT("written by the VARNO developers<");
  PUTTXT(" solving Laplace's equation with Dirichlet boundary conditions<");
  PUTTXT(" (you can break out of iteration loop by tapping the space bar once)<");
  if ((HAS87(0) & 1) == 0) {
    PUTTXT("no math coprocessor - find another machine<");
    pc::stop();
  }
  PUTTXT("<");
  PUTTXT("The number of X and Y grid points (NX,NY) can vary from 5,5 to 80,80.  Thus, the<");
  PUTTXT("total  number  of  nodes  can  vary from 25 to 16320. The vector instruction set<");
  PUTTXT("(VIS) can handle vectors of length up to 64K-bytes (16384 for  single  and  8192<");
  PUTTXT("for  double precision). The solution cannot be displayed on the CRT if there are<");
  PUTTXT("any more than 80 columns, thus the 80 restriction. Start off with NX,NY=10,10 or<");
  PUTTXT("25,25. Then try 80,80 (be prepared to wait a while).<");

  for (;;) {
    PUTTXT("<");
    PUTTXT("enter number of grid points NX,NY _");
    pc::read_line(LINE);
    // B is borrowed to receive the two typed numbers, so NX and NY must be taken from it before
    // TSTRUN is given the same array.
    console::PARSNM(LINE.data(), 82, NUSED, B.data(), 2, IERR);
    if (IERR != 0) pc::stop();
    NX = grid_size(B[0]);
    NY = grid_size(B[1]);
    // The limits apply to the rounded sizes: 2.5 passes as 3, while 80.5 becomes 81 and is
    // refused.
    if (NX < 3 || NY < 3) {
      PUTTXT("too few nodes (minimum is 3,3)<");
      continue;
    }
    if (NX > 80 || NY > 80) {
      PUTTXT("too many nodes (maximum is 80,80)<");
      continue;
    }
    // With both sizes at most 80 the product is at most 6400, so the narrowing to 16 bits loses
    // nothing.
    NXY = static_cast<std::int16_t>(NY * NX);
    driver::TSTRUN(AS.data(), AN.data(), AP.data(), AE.data(), AW.data(), B.data(), XGS.data(),
                   XSOR.data(), XHSV.data(), WK1.data(), WK2.data(), WK3.data(), WK4.data(), NX,
                   NY, NXY, LINE);
  }
}

pc::Stopped run_program(pc::Machine& machine) {
  // Installed first, since the run time's calls find their machine through Machine::current(), and
  // kept until after finish.
  pc::Machine::Use use(machine);
  driver::reset_tstrun();
  pc::Stopped end;
  try {
    VARNO();
  } catch (const pc::Stopped& stopped) {
    // Stopped does not derive from std::exception, so it needs a handler of its own.
    end = stopped;
  } catch (const std::exception& fault) {
    end = {1, std::string("varno: ") + fault.what()};
  }
  try {
    // Runs after an ordinary stop and after a fault alike. A Stopped thrown here replaces the
    // earlier ending.
    machine.host().finish(machine);
  } catch (const pc::Stopped& lost) {
    end = lost;
  }
  return end;
}

}  // namespace varno
