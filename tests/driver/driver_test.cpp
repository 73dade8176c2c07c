// The test driver: the problem it builds, its timed runs and report lines,
// and the clock.
#include <gtest/gtest.h>

#include <vector>

#include "console/screen.h"
#include "driver/clock.h"
#include "driver/shomap.h"
#include "driver/tstrun.h"
#include "problem.h"
#include "runs_3x3.h"
#include "scripted_host.h"
#include "solvers/band.h"

namespace {

// Builds small grid problems and runs the solvers on them on a simulated machine, then checks the
// coefficient arrays and the text left on the screen rows. SetUp clears what the driver keeps
// between runs, so that no test sees the quotient of another, and puts the clock at 12:00:00.00. A
// test sets host.on_poll before it calls run; the callback gets the number of the poll, and so
// presses a key or moves the clock at a known point inside a solver. The last test calls the map
// directly with values of its own.
class Driver : public ::testing::Test, public Problem {
 protected:
  // The order matters: the machine is built on the host and the use on the machine, and they are
  // destroyed in reverse.
  ScriptedHost host;
  pc::Machine machine{host};
  pc::Machine::Use use{machine};

  void SetUp() override {
    driver::reset_tstrun();
    machine.set_clock({12, 0, 0, 0});
    host.answers = "NN";
  }
  void run(int nx, int ny) {
    driver::TSTRUN(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                   a.XGS.data(), a.XSOR.data(), a.XHSV.data(), a.WK1.data(), a.WK2.data(),
                   a.WK3.data(), a.WK4.data(), static_cast<std::int16_t>(nx),
                   static_cast<std::int16_t>(ny), static_cast<std::int16_t>(nx * ny), LINE);
  }
  // Both ends are included, so rows(0, 7) gives eight rows.
  std::vector<std::string> rows(int from, int to) const {
    std::vector<std::string> text;
    for (int r = from; r <= to; ++r) text.push_back(machine.row_text(r));
    return text;
  }
  // The arrays have room for the biggest grid, so only the first n entries, the nodes of the grid
  // in hand, are compared.
  std::vector<float> first(const std::vector<float>& v, int n) const {
    return {v.begin(), v.begin() + n};
  }
};

TEST_F(Driver, The3By3Problem) {
  grid(3, 3);
  EXPECT_EQ(machine.row_text(0), "number of grid points= 3* 3=   9");
  // Nodes run along a row first. Entry 2 is on the first row (value 1) and the right column (value
  // 0) and gets 0; entry 6 is on the last row and the left column and gets 1.
  EXPECT_EQ(first(a.B, 9), (std::vector<float>{1, 1, 0, 1, 0, 0, 1, 0, 0}));
  // Entry 4 is the one interior node; boundary rows have 1 on the diagonal and no neighbours.
  EXPECT_EQ(first(a.AP, 9), (std::vector<float>{1, 1, 1, 1, 4, 1, 1, 1, 1}));
  for (const auto* band : {&a.AS, &a.AN, &a.AE, &a.AW})
    EXPECT_EQ(first(*band, 9), (std::vector<float>{0, 0, 0, 0, -1, 0, 0, 0, 0}));
}

TEST_F(Driver, The4By3ProblemGivesCornersTheirColumnsValue) {
  grid(4, 3);
  EXPECT_EQ(first(a.B, 12), (std::vector<float>{1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(first(a.AP, 12), (std::vector<float>{1, 1, 1, 1, 1, 4, 4, 1, 1, 1, 1, 1}));
  // Entry 6 keeps its -1 although its east neighbour, entry 7, is a boundary node: the known value
  // is not moved into B.
  EXPECT_EQ(first(a.AE, 12), (std::vector<float>{0, 0, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0}));
}

TEST_F(Driver, TheBiggestGridFillsItsFieldsAndLeavesNothingBeyond) {
  // 6399 is the last node of an 80 by 80 grid; the 5 must give way to the boundary value 0.
  a.B[6399] = 5.0f;
  grid(80, 80);
  EXPECT_EQ(machine.row_text(0), "number of grid points=80*80=6400");
  EXPECT_EQ(a.B[6399], 0.0f);
  a.B.assign(solvers::kNodes, 9.0f);
  grid(5, 5);
  EXPECT_EQ(a.B[24], 0.0f);
  EXPECT_EQ(a.B[25], 9.0f) << "entries beyond NXY are left as they are";
}

TEST_F(Driver, HeadingsAndReportLinesOfA3By3Grid) {
  run(3, 3);
  EXPECT_EQ(rows(0, 7), kRunsOf3By3);
}

TEST_F(Driver, AKeyBeforeTheGridBreaksOnlyGaussSeidel) {
  host.on_poll = [](pc::Machine& m, int poll) {
    if (poll == 1) m.type_key(' ');
  };
  run(3, 3);  // the program's first grid: ERR0 and ERRN are still 0
  // The quotient 0/0 prints as NaN. The break uses up the key, so SOR runs on to its own outcome.
  EXPECT_EQ(rows(1, 6), (std::vector<std::string>{
                            "solving using Gauss-Seidel",
                            "operator break!",
                            "error reduction     NaN  CPU=    .000 sec",
                            "solving using SOR",
                            "convergence was not achieved!",
                            "error reduction  4.E-03  CPU=    .000 sec",
                        }));
}

TEST_F(Driver, ABrokenRunReportsTheQuotientOfTheRunBefore) {
  host.on_poll = [](pc::Machine& m, int poll) {
    if (poll == 3) m.type_key(' ');  // SOR's first poll: Gauss-Seidel took two
  };
  run(3, 3);
  EXPECT_EQ(rows(2, 5), (std::vector<std::string>{
                            "error reduction  0.E+00  CPU=    .000 sec",
                            "solving using SOR",
                            "operator break!",
                            "error reduction  0.E+00  CPU=    .000 sec",
                        }));
}

TEST_F(Driver, TheOutcomeCarriesOverToTheNextGrid) {
  run(3, 3);  // Hestenes-Stiefel ends with 0 / 2
  host.on_poll = [](pc::Machine& m, int poll) {
    if (poll == 1) m.type_key(' ');
  };
  // The count starts again so that poll 1 is the first of the second run, and the cursor goes home
  // so that its lines fall on the same rows as before.
  host.polls = 0;
  machine.set_cursor(0, 0, 0);
  run(3, 3);
  EXPECT_EQ(machine.row_text(2), "operator break!");
  EXPECT_EQ(machine.row_text(3), "error reduction  0.E+00  CPU=    .000 sec");
}

TEST_F(Driver, TheRunIsTimedByTheClock) {
  host.on_poll = [](pc::Machine& m, int poll) {
    // The last field is hundredths: 50 of them make the .500 seconds reported.
    if (poll == 1) m.set_clock({12, 0, 0, 50});
  };
  run(3, 3);
  EXPECT_EQ(machine.row_text(2), "error reduction  0.E+00  CPU=    .500 sec");
}

TEST_F(Driver, ARunPastMidnightShowsAsterisks) {
  machine.set_clock({23, 59, 59, 99});
  host.on_poll = [](pc::Machine& m, int poll) {
    if (poll == 1) m.set_clock({0, 0, 0, 50});
  };
  run(3, 3);
  // The difference is about -86399.49 seconds, which with three decimals needs ten characters
  // where the field has eight.
  EXPECT_EQ(machine.row_text(2), "error reduction  0.E+00  CPU=******** sec");
}

TEST_F(Driver, ClockSecondsSinceMidnight) {
  machine.set_clock({0, 1, 30, 25});
  EXPECT_EQ(driver::ELAPSD(0.0f), 90.25f);
  machine.set_clock({0, 1, 31, 75});
  EXPECT_EQ(driver::ELAPSD(90.25f), 1.5f);
  machine.set_clock({23, 0, 0, 1});
  float T = 0.0f;
  driver::TIMSEC(T);
  // Between 65536 and 131072 a float moves in steps of 1/128, so 82800.01 is stored as
  // 82800.0078125.
  EXPECT_EQ(T, 82800.0078125f) << "late in the day a step is 1/128 second";
  std::int16_t h, m, s, hh;
  driver::GETTOD(h, m, s, hh);
  EXPECT_EQ((std::vector<int>{h, m, s, hh}), (std::vector<int>{23, 0, 0, 1}));
}

}  // namespace

namespace {

TEST_F(Driver, TheMapShowsEachLevelAndItsBands) {
  std::vector<float> x(19);
  // Even k falls on a level and shows the digit k/2, up to 9 for k = 18; odd k falls in a band
  // between levels and shows a blank.
  for (int k = 0; k < 19; ++k) x[k] = static_cast<float>(k) / 18;  // t = k/18
  driver::SHOMAP(x.data(), 19, 1, 19, LINE, LINE);
  EXPECT_EQ(rows(0, 4), (std::vector<std::string>{"", "MINIMUM=  .00      MAXIMUM=  1.0", "",
                                                   "0 1 2 3 4 5 6 7 8 9", ""}));
  console::CLRSCR();
  // With minimum and maximum equal there is no range to scale by, and each node shows 0.
  const std::vector<float> flat(6, 2.5f);
  driver::SHOMAP(flat.data(), 3, 2, 6, LINE, LINE);
  EXPECT_EQ(rows(1, 4), (std::vector<std::string>{"MINIMUM=  2.5      MAXIMUM=  2.5", "", "000",
                                                   "000"}));
}

}  // namespace
