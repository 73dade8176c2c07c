// The three solvers on the test problem and on systems made to reach each
// of their endings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "pc/machine.h"
#include "solvers/observer.h"
#include "against_plain_order.h"
#include "problem.h"
#include "scripted_host.h"

namespace {

class SolverTest : public ::testing::Test, public Problem {
 public:
  pc::Machine machine;
  pc::Machine::Use use{machine};

  void grid(int nx, int ny) {
    Problem::grid(nx, ny);
    machine.set_cursor(0, 10, 0);
  }
  std::string row(int r) const { return machine.row_text(r); }
};

// What each solver does at each of its endings, in the driver's order.
struct SolverCase {
  const char* name;
  void (Problem::*solve)();
  std::vector<float> solvers::NodeArrays::*x;
  std::int16_t singular, broken;  // its IFAIL codes
  int row_after_message;          // Hestenes-Stiefel leaves an empty row after its messages
  bool singular_clears_row;       // Hestenes-Stiefel writes its message after what the row held
  int iterations_80;              // on the 80 by 80 grid
  int rows_not_shown;             // Hestenes-Stiefel shows no row for the iteration that stops it
  // When the initial guess solves the system: Gauss-Seidel and SOR run to
  // their limit, the conjugate gradient meets a zero direction (pAp is 0).
  std::int16_t solved_at_start;
  const char* solved_at_start_message;
};
const SolverCase kSolvers[] = {
    {.name = "Gauss-Seidel",
     .solve = &Problem::gs,
     .x = &solvers::NodeArrays::XGS,
     .singular = 1,
     .broken = 2,
     .row_after_message = 11,
     .singular_clears_row = true,
     .iterations_80 = 1033,
     .rows_not_shown = 0,
     .solved_at_start = 3,
     .solved_at_start_message = "convergence was not achieved!"},
    {.name = "SOR",
     .solve = &Problem::sor,
     .x = &solvers::NodeArrays::XSOR,
     .singular = 1,
     .broken = 2,
     .row_after_message = 11,
     .singular_clears_row = true,
     .iterations_80 = 475,
     .rows_not_shown = 0,
     .solved_at_start = 3,
     .solved_at_start_message = "convergence was not achieved!"},
    {.name = "Hestenes-Stiefel",
     .solve = &Problem::hs,
     .x = &solvers::NodeArrays::XHSV,
     .singular = 2,
     .broken = 4,
     .row_after_message = 12,
     .singular_clears_row = false,
     .iterations_80 = 113,
     .rows_not_shown = 1,
     .solved_at_start = 2,
     .solved_at_start_message = "matrix is singular!"},
};

// Iterations of the run, read off its last progress line.
int iterations_shown(const std::string& row) { return std::stoi(row.substr(10, 5)); }

TEST_F(SolverTest, HestenesStiefelOnThe3By3Grid) {
  grid(3, 3);
  hs();
  EXPECT_EQ(IFAIL, 0);
  EXPECT_EQ(ERR0, 2.0f);
  EXPECT_EQ(ERRN, 0.0f);
  EXPECT_EQ(a.XHSV[4], 0.5f);
  EXPECT_EQ(row(10), "iteration=    1  error= 2.00000");
  EXPECT_EQ(machine.cursor(0).column, 31);
  EXPECT_EQ(a.WK1[4], 0.0f);
}

TEST_F(SolverTest, GaussSeidelAndSorOnThe3By3Grid) {
  grid(3, 3);
  gs();
  EXPECT_EQ(IFAIL, 0);
  EXPECT_EQ(ERR0, 0.5f);
  EXPECT_EQ(a.XGS[4], 0.5f);
  EXPECT_EQ(row(10), "iteration=    2  error=  .00000");
  // SOR's change only halves per sweep here: it reaches its limit of 9.
  sor();
  EXPECT_EQ(IFAIL, 3);
  EXPECT_EQ(ERR0, 0.75f);
  EXPECT_EQ(ERRN, 0.75f / 256);
  EXPECT_EQ(a.XSOR[4], 0.5f + 0.25f / 256);
  EXPECT_EQ(row(10), "convergence was not achieved!");
  EXPECT_EQ(machine.cursor(0).row, 11);
}

TEST_F(SolverTest, LargerGridsConvergeAndKeepTheirBoundary) {
  for (const int n : {10, 80}) {
    grid(n, n);
    for (const SolverCase& solver : kSolvers) {
      (this->*solver.solve)();
      const std::vector<float>& x = a.*solver.x;
      EXPECT_EQ(IFAIL, 0) << solver.name << " " << n;
      EXPECT_LT(ERRN, 5.0E-4f * ERR0) << solver.name;
      if (n == 80) {
        EXPECT_EQ(iterations_shown(row(10)) + solver.rows_not_shown, solver.iterations_80)
            << solver.name;
      }
      for (int k = 0; k < NXY; ++k) {
        const int I = k % NX + 1, J = k / NX + 1;
        if (I == 1 || I == NX || J == 1 || J == NY) {
          ASSERT_EQ(x[k], a.B[k]) << solver.name << k;
        }
      }
      EXPECT_LT(true_residual(x), 0.05) << solver.name;
    }
  }
}

TEST_F(SolverTest, AKeyWaitingBreaksEachSolverBeforeItsFirstIteration) {
  for (const SolverCase& solver : kSolvers) {
    grid(4, 3);
    std::vector<float>& x = a.*solver.x;
    std::fill(x.begin(), x.end(), 7.0f);
    ERR0 = 0.125f, ERRN = 0.25f;
    machine.type_key(' ');
    (this->*solver.solve)();
    EXPECT_EQ(IFAIL, solver.broken) << solver.name;
    EXPECT_EQ(ERR0, 0.125f);
    EXPECT_EQ(ERRN, 0.25f);
    EXPECT_FALSE(machine.key_waiting()) << "the key is consumed";
    for (int k = 0; k < NXY; ++k) ASSERT_EQ(x[k], a.B[k] / a.AP[k]) << solver.name;
    EXPECT_EQ(x[NXY], 7.0f);
    EXPECT_EQ(row(10), "operator break!");
    EXPECT_EQ(machine.cursor(0).row, solver.row_after_message) << solver.name;
  }
}

TEST_F(SolverTest, AKeyDuringARunLeavesTheLastCompletedIteration) {
  ScriptedHost host;
  host.on_poll = [](pc::Machine& m, int poll) {
    if (poll == 3) m.type_key(' ');
  };
  pc::Machine m(host);
  pc::Machine::Use use_m(m);
  grid(10, 10);
  m.set_cursor(0, 10, 0);
  gs();
  EXPECT_EQ(IFAIL, 2);
  EXPECT_EQ(host.polls, 3);
  const float after_two = ERRN;
  EXPECT_GT(after_two, 0.0f);
  EXPECT_LT(after_two, ERR0);
  EXPECT_EQ(m.row_text(10), "operator break!");
}

TEST_F(SolverTest, AZeroDiagonalIsSingularBeforeAnyIteration) {
  for (const SolverCase& solver : kSolvers) {
    grid(3, 3);
    a.AP[6] = 0.0f;  // node 7, a boundary node
    std::vector<float>& x = a.*solver.x;
    std::fill(x.begin(), x.end(), 7.0f);
    for (char c : std::string("before")) machine.teletype(static_cast<std::uint8_t>(c), 0);
    ERR0 = 0.125f, ERRN = 0.25f;
    (this->*solver.solve)();
    EXPECT_EQ(IFAIL, solver.singular) << solver.name;
    EXPECT_EQ(ERR0, 0.125f);
    EXPECT_EQ(ERRN, 0.25f);
    // Gauss-Seidel and SOR find it while building the guess; Hestenes-Stiefel before.
    EXPECT_EQ(x[5], solver.singular_clears_row ? a.B[5] : 7.0f) << "nodes before the singular one";
    EXPECT_EQ(x[6], 7.0f) << "the singular node and those after it";
    EXPECT_EQ(row(10), solver.singular_clears_row ? "matrix is singular!"
                                                  : "beforematrix is singular!");
    EXPECT_EQ(machine.cursor(0).row, solver.row_after_message) << solver.name;
  }
}

TEST_F(SolverTest, TheSmallestAdmissibleDiagonalIsAccepted) {
  grid(3, 3);
  for (int k = 0; k < NXY; ++k) a.AP[k] = 1.0E-20f, a.B[k] = 0.0f;
  std::fill(a.AS.begin(), a.AS.end(), 0.0f);
  std::fill(a.AN.begin(), a.AN.end(), 0.0f);
  std::fill(a.AE.begin(), a.AE.end(), 0.0f);
  std::fill(a.AW.begin(), a.AW.end(), 0.0f);
  gs();
  EXPECT_NE(IFAIL, 1);
}

TEST_F(SolverTest, ASystemSolvedByItsInitialGuessNeverPassesTheStrictTest) {
  for (const SolverCase& solver : kSolvers) {
    grid(4, 4);
    // Every node a boundary node: x = B/AP already solves the system.
    for (float* band : {a.AS.data(), a.AN.data(), a.AE.data(), a.AW.data()})
      std::fill(band, band + NXY, 0.0f);
    std::fill(a.AP.begin(), a.AP.begin() + NXY, 2.0f);
    console::CLRLIN();
    (this->*solver.solve)();
    EXPECT_EQ(ERR0, 0.0f);
    EXPECT_EQ(ERRN, 0.0f);
    EXPECT_EQ(IFAIL, solver.solved_at_start) << solver.name;
    EXPECT_EQ(row(10), solver.solved_at_start_message) << solver.name;
    EXPECT_EQ(machine.cursor(0).row, solver.row_after_message) << solver.name;
  }
}

TEST_F(SolverTest, HestenesStiefelRefusesAGridOfOneRow) {
  grid(3, 3);
  std::fill(a.XHSV.begin(), a.XHSV.end(), 7.0f);
  ERR0 = 0.125f, ERRN = 0.25f;
  for (auto [nx, nxy] : {std::pair{3, 3}, std::pair{2, 8}, std::pair{4, 8}}) {
    NX = static_cast<std::int16_t>(nx), NXY = static_cast<std::int16_t>(nxy);
    machine.set_cursor(0, 10, 0);
    hs();
    EXPECT_EQ(IFAIL, 1) << nx << "/" << nxy;
    EXPECT_EQ(row(10), "input error!");
    EXPECT_EQ(machine.cursor(0).row, 12);
  }
  EXPECT_EQ(ERR0, 0.125f);
  EXPECT_EQ(ERRN, 0.25f);
  EXPECT_EQ(a.XHSV[0], 7.0f);
}

TEST_F(SolverTest, HestenesStiefelReachesItsLimitAfterNxyIterations) {
  ScriptedHost host;
  pc::Machine m(host);
  pc::Machine::Use use_m(m);
  grid(4, 3);
  // Interior nodes 6 and 7 coupled as [1 1; -1 1]: not symmetric, so the
  // conjugate gradient does not settle on it.
  a.AP[5] = a.AP[6] = 1.0f;
  a.AE[5] = 1.0f;
  a.AW[6] = -1.0f;
  a.AS[5] = a.AN[5] = a.AS[6] = a.AN[6] = a.AW[5] = a.AE[6] = 0.0f;
  a.B[5] = 1.0f;
  m.set_cursor(0, 10, 0);
  hs();
  EXPECT_EQ(IFAIL, 3);
  EXPECT_EQ(host.polls, NXY);
  EXPECT_EQ(ERR0, 1.0f);
  EXPECT_GE(ERRN, 5.0E-4f * ERR0);
  EXPECT_EQ(m.row_text(10), "convergence was not achieved!");
  EXPECT_EQ(m.cursor(0).row, 12);
}

TEST_F(SolverTest, AGridAfterALargerOneGivesTheResultsOfFreshArrays) {
  grid(80, 80);
  gs(), sor(), hs();
  grid(5, 5);
  gs(), sor(), hs();
  solvers::NodeArrays used = a;
  a = solvers::NodeArrays();
  grid(5, 5);
  gs(), sor(), hs();
  for (int k = 0; k < 25; ++k) {
    EXPECT_EQ(used.XGS[k], a.XGS[k]);
    EXPECT_EQ(used.XSOR[k], a.XSOR[k]);
    EXPECT_EQ(used.XHSV[k], a.XHSV[k]);
  }
  EXPECT_NE(used.AS[100], a.AS[100]) << "entries beyond NXY keep the larger grid's values";
}

TEST_F(SolverTest, NothingBeyondNxyIsRead) {
  grid(5, 5);
  gs(), sor(), hs();
  const solvers::NodeArrays fresh = a;
  // Poison every entry beyond the grid: a routine that read one would carry
  // the NaN into the solution.
  for (auto* array : {&a.AS, &a.AN, &a.AP, &a.AE, &a.AW, &a.B, &a.XGS, &a.XSOR, &a.XHSV, &a.WK1,
                      &a.WK2, &a.WK3, &a.WK4})
    std::fill(array->begin() + NXY, array->end(), std::nanf(""));
  grid(5, 5);
  gs(), sor(), hs();
  for (int k = 0; k < NXY; ++k) {
    EXPECT_EQ(fresh.XGS[k], a.XGS[k]);
    EXPECT_EQ(fresh.XSOR[k], a.XSOR[k]);
    EXPECT_EQ(fresh.XHSV[k], a.XHSV[k]);
  }
}

}  // namespace

namespace {

// Gauss-Seidel and SOR take the interior nodes in a wavefront order; on
// every shape of grid they give what the plain row-by-row order gives, to
// the bit. The grids: the smallest ones, interior rows one short of the
// wavefront's four, exactly four, one more and two bands and one, the
// largest grid, and tall and wide ones.
// An observer that counts the error measures it hears.
struct CountingObserver : solvers::Observer {
  int measures = 0;
  void run_starting(solvers::Solver, int) override {}
  void error_measured(float) override { ++measures; }
  void run_ended(int, float, float, float, float) override {}
  void grid_ended(const solvers::BandView&, const float*, const float*, const float*) override {}
};

// The observer heard is the innermost one installed, and the one before it
// comes back however the scope ends, a failure thrown out of it included.
TEST_F(SolverTest, AnObserverIsInstalledForAScope) {
  grid(10, 10);
  CountingObserver outer, inner;
  const solvers::Observing observing(&outer);
  try {
    const solvers::Observing nested(&inner);
    gs();
    throw std::runtime_error("a failure within the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(solvers::observer(), &outer);
  EXPECT_GT(inner.measures, 0);
  EXPECT_EQ(outer.measures, 0);
  {
    const solvers::Observing none(nullptr);
    gs();
    EXPECT_EQ(solvers::observer(), nullptr);
  }
  gs();
  EXPECT_EQ(outer.measures, inner.measures);
}

TEST(Wavefront, GivesThePlainOrdersResultsBitForBit) {
  std::vector<std::pair<int, int>> grids;
  for (int nx = 3; nx <= 6; ++nx)
    for (int ny = 3; ny <= 6; ++ny) grids.emplace_back(nx, ny);
  for (int ny : {5, 6, 7, 11}) grids.emplace_back(10, ny);
  for (auto shape : {std::pair{80, 80}, {3, 80}, {80, 3}, {7, 80}, {80, 9}, {17, 41}})
    grids.push_back(shape);
  for (const auto& [nx, ny] : grids)
    for (const float omega : {1.0f, 1.5f})
      EXPECT_EQ(against_plain_order(nx, ny, omega), "")
          << nx << " by " << ny << (omega == 1.0f ? " Gauss-Seidel" : " SOR");
}

// SOR with a factor of the caller's is the same code: on grids of each
// kind, the factors the report's sweep takes give the plain order's results.
TEST(Wavefront, SorWithAnyFactorGivesThePlainOrdersResults) {
  for (const auto& [nx, ny] : {std::pair{3, 3}, {10, 10}, {7, 80}, {80, 9}, {80, 80}})
    for (const float omega : {1.05f, 1.75f, 1.9235272f, 1.95f})
      EXPECT_EQ(against_plain_order(nx, ny, omega), "") << nx << " by " << ny << " SOR " << omega;
}

}  // namespace
