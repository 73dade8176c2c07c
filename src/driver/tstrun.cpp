// TSTRUN's four stages, in the order they run: the test problem, the timed
// solver runs with their reports, the listing, and the map.
#include "driver/tstrun.h"

#include <string_view>

#include "console/fields.h"
#include "console/keys.h"
#include "console/screen.h"
#include "driver/clock.h"
#include "driver/shomap.h"
#include "pc/integer.h"
#include "solvers/observer.h"
#include "solvers/solvers.h"
#include "vis/vis.h"

namespace driver {
namespace {

using console::PUTTXT;

constexpr std::uint8_t kEnter = 0x0D;

// The solvers' outcome, shared by the three runs and kept from grid to grid.
float ERR0 = 0.0f, ERRN = 0.0f;
i16 IFAIL = 0;

// One solver between its heading and its report line, timed by the clock.
template <typename Solve>
void timed_run(solvers::Solver solver, std::string_view heading, i16 NXY, console::Line& LINE,
               Solve solve) {
  PUTTXT(heading);
  solvers::Observer* observer = solvers::observer();
  if (observer) observer->run_starting(solver, NXY);
  float start = 0.0f, end = 0.0f;
  TIMSEC(start);
  solve();
  TIMSEC(end);
  const float reduction = static_cast<float>(static_cast<long double>(ERRN) / ERR0);
  const float seconds = static_cast<float>(static_cast<long double>(end) - start);
  if (observer) observer->run_ended(IFAIL, ERR0, ERRN, reduction, seconds);
  console::CLRLIN();
  console::LineWriter(LINE)
      .text("error reduction ")
      .exponent(reduction, 7, 0)
      .text("  CPU=")
      .fixed(seconds, 8, 3)
      .text(" sec<");
  PUTTXT(LINE);
}

// Asks a yes/no question on a row of its own and returns the folded key.
std::uint8_t ask(std::string_view question) {
  PUTTXT("<");
  PUTTXT(question);
  std::uint8_t key = 0;
  console::GETKEY(key);
  PUTTXT("<");
  return key;
}

// The three solutions side by side, asking before rows 20, 40, ...: N ends
// the listing, Enter lists the rest without asking, any other key goes on.
void list_solutions(const float* XGS, const float* XSOR, const float* XHSV, i16 NXY,
                    console::Line& LINE) {
  PUTTXT("<");
  PUTTXT("node    G-S      SOR      HSV<");
  bool continuous = false;
  for (int K = 1; K <= NXY; ++K) {
    if (K % 20 == 0 && !continuous) {
      PUTTXT("more?(Y/N)_");
      std::uint8_t key = 0;
      console::GETKEY(key);
      if (key == 'N') return;
      if (key == kEnter) continuous = true;
      console::CLRLIN();
    }
    console::LineWriter(LINE)
        .integer(K, 4)
        .blank()
        .fixed(XGS[K - 1], 8, 5)
        .blank()
        .fixed(XSOR[K - 1], 8, 5)
        .blank()
        .fixed(XHSV[K - 1], 8, 5)
        .text("<");
    PUTTXT(LINE);
  }
}

}  // namespace

// The column passes come last and decide the corners.
void build_problem(float* AS, float* AN, float* AP, float* AE, float* AW, float* B, i16 NX, i16 NY,
                   i16 NXY, console::Line& LINE) {
  console::LineWriter(LINE)
      .text("number of grid points=")
      .integer(NX, 2)
      .text("*")
      .integer(NY, 2)
      .text("=")
      .integer(NXY, 4)
      .text("<");
  PUTTXT(LINE);
  const float zero = 0.0f;
  for (float* array : {B, AS, AN, AP, AE, AW}) vis::VCOPY(&zero, 0, array, 1, NXY);
  for (int J = 2; J <= NY - 1; ++J) {
    for (int I = 2; I <= NX - 1; ++I) {
      const int k = (J - 1) * NX + I - 1;
      AS[k] = -1.0f, AN[k] = -1.0f, AP[k] = 4.0f, AE[k] = -1.0f, AW[k] = -1.0f;
    }
  }
  for (int I = 1; I <= NX; ++I) AP[I - 1] = 1.0f, B[I - 1] = 1.0f;  // first row
  for (int I = 1; I <= NX; ++I) {                                     // last row
    const int k = (NY - 1) * NX + I - 1;
    AP[k] = 1.0f, B[k] = 0.0f;
  }
  for (int J = 1; J <= NY; ++J) {  // first column
    const int k = (J - 1) * NX;
    AP[k] = 1.0f, B[k] = 1.0f;
  }
  for (int J = 1; J <= NY; ++J) {  // last column
    const int k = J * NX - 1;
    AP[k] = 1.0f, B[k] = 0.0f;
  }
}

void reset_tstrun() {
  ERR0 = 0.0f;
  ERRN = 0.0f;
  IFAIL = 0;
}

void TSTRUN(float* AS, float* AN, float* AP, float* AE, float* AW, float* B, float* XGS,
            float* XSOR, float* XHSV, float* WK1, float* WK2, float* WK3, float* WK4, i16 NX,
            i16 NY, i16 NXY, console::Line& LINE) {
  build_problem(AS, AN, AP, AE, AW, B, NX, NY, NXY, LINE);
  if (solvers::Observer* observer = solvers::observer())
    observer->grid_starting({AS, AN, AP, AE, AW, B, NX, NY, NXY});

  using solvers::Solver;
  timed_run(Solver::kGaussSeidel, "solving using Gauss-Seidel<", NXY, LINE, [&] {
    solvers::SOLVGS(AS, AN, AP, AE, AW, B, XGS, NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
  });
  timed_run(Solver::kSor, "solving using SOR<", NXY, LINE, [&] {
    solvers::SOLVSR(AS, AN, AP, AE, AW, B, XSOR, NX, NY, NXY, ERR0, ERRN, LINE, IFAIL);
  });
  timed_run(Solver::kHestenesStiefel, "solving using vectorized Hestenes-Stiefel<", NXY, LINE,
            [&] {
              solvers::SOLVHS(AS, AN, AP, AE, AW, B, XHSV, WK1, WK2, WK3, WK4, NX, NXY, ERR0,
                              ERRN, LINE, IFAIL);
            });

  if (solvers::Observer* observer = solvers::observer())
    observer->grid_ended({AS, AN, AP, AE, AW, B, NX, NY, NXY}, XGS, XSOR, XHSV);

  if (ask("do you want the solution listed?(Y/N)_") == 'Y')
    list_solutions(XGS, XSOR, XHSV, NXY, LINE);

  if (ask("do you want a map of the solution?(Y/N)_") == 'Y')
    SHOMAP(XHSV, NX, NY, NXY, LINE, LINE);
}

}  // namespace driver
