// The solvers at a pace: each iteration's operations counted from what the
// method computes, and a paced grid that computes and shows what an unpaced
// one does, waiting at each error measure for the work done since the last.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/line.h"
#include "driver/tstrun.h"
#include "pc/machine.h"
#include "solvers/band.h"
#include "solvers/observer.h"
#include "solvers/pace.h"

namespace {

using solvers::Solver;

// The operations of a Gauss-Seidel or SOR sweep, node by node: the terms a
// node evaluates (its row's and column's neighbours, the first and the last
// row reaching round the corners, no W term at node 1 and no E term at node
// NXY), a product and a difference each, the quotient by the diagonal, the
// difference of the change, and for SOR x = omega*x + (1-omega)*old.
double sweep_node_by_node(int NX, int NY, bool relaxed) {
  double operations = 0;
  for (int J = 1; J <= NY; ++J) {
    for (int I = 1; I <= NX; ++I) {
      const int k = (J - 1) * NX + I;
      const bool row_end = J == 1 || J == NY;
      const int terms = (J > 1) + (J < NY) + ((row_end || I < NX) && k != NX * NY) +
                        ((row_end || I > 1) && k != 1);
      operations += 2 * terms + 2 + (relaxed ? 3 : 0);
    }
  }
  return operations;
}

// The conjugate gradient's band product, band by band: a product and a sum
// for every node whose partner lies in 1..NXY.
double band_product_node_by_node(int NX, int NXY) {
  double operations = 0;
  for (int k = 1; k <= NXY; ++k) {
    const int partners = (k > NX) + (k <= NXY - NX) + 1 + (k < NXY) + (k > 1);
    operations += 2 * partners;
  }
  return operations;
}

// The conjugate gradient's steps with their operations per element, in the
// order it takes them; a step of no vector is a scalar operation.
struct Step {
  double per_element, scalar;
};
double steps(const std::vector<Step>& list, int NXY, double band_product, int band_products) {
  double operations = band_products * band_product;
  for (const Step& step : list) operations += step.per_element * NXY + step.scalar;
  return operations;
}

double hestenes_stiefel_to_measure(int NX, int NY, int n) {
  const int NXY = NX * NY;
  const double product = band_product_node_by_node(NX, NXY);
  // x = B/AP; r = 0 - B; r = r + A*x
  if (n == 1) return steps({{1, 0}, {1, 0}}, NXY, product, 1);
  // iteration n-1 after its measure: the stopping test; beta (from the
  // second iteration on) from VDOT and a quotient; VSCAL and VSUB for p;
  // A*p; VDOT for pAp; VDOT and a quotient for alpha; VAXPY for x; then
  // iteration n's VAXPY for r
  std::vector<Step> rest = {{0, 1}, {1, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 0}, {2, 0}};
  if (n > 2) rest.push_back({2, 1});
  return steps(rest, NXY, product, 1);
}

TEST(Operations, EachMeasureCountsTheWorkSinceTheLastOneNodeByNode) {
  const struct {
    int NX, NY;
  } grids[] = {{3, 3}, {4, 3}, {3, 7}, {10, 10}, {17, 29}, {80, 3}, {80, 80}};
  for (const auto& g : grids) {
    const double NXY = g.NX * g.NY;
    for (int n : {1, 2, 3, 50}) {
      SCOPED_TRACE(std::to_string(g.NX) + " by " + std::to_string(g.NY) + ", measure " +
                   std::to_string(n));
      const double before_sweep = n == 1 ? NXY : 1;  // the initial guess, or the stopping test
      EXPECT_EQ(solvers::operations_to_measure(Solver::kGaussSeidel, g.NX, g.NY, n),
                before_sweep + sweep_node_by_node(g.NX, g.NY, false));
      EXPECT_EQ(solvers::operations_to_measure(Solver::kSor, g.NX, g.NY, n),
                before_sweep + sweep_node_by_node(g.NX, g.NY, true));
      EXPECT_EQ(solvers::operations_to_measure(Solver::kHestenesStiefel, g.NX, g.NY, n),
                hestenes_stiefel_to_measure(g.NX, g.NY, n));
    }
  }
}

// What a grid's runs tell their observer, as text, in order.
struct Told : solvers::Observer {
  std::vector<std::string> events;
  void grid_starting(const solvers::BandView& s) override {
    events.push_back("grid " + std::to_string(s.NX) + "x" + std::to_string(s.NY));
  }
  void run_starting(Solver solver, int NXY) override {
    events.push_back("run " + std::to_string(static_cast<int>(solver)) + " " +
                     std::to_string(NXY));
  }
  void error_measured(float ERRN) override { events.push_back("measure " + std::to_string(ERRN)); }
  void step_taken(float ALPHA, float BETA) override {
    events.push_back("step " + std::to_string(ALPHA) + " " + std::to_string(BETA));
  }
  void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) override {
    events.push_back("ended " + std::to_string(IFAIL) + " " + std::to_string(ERR0) + " " +
                     std::to_string(ERRN) + " " + std::to_string(reduction) + " " +
                     std::to_string(seconds));
  }
  void grid_ended(const solvers::BandView&, const float* XGS, const float* XSOR,
                  const float* XHSV) override {
    events.push_back("grid ended " + std::to_string(XGS[7]) + " " + std::to_string(XSOR[7]) +
                     " " + std::to_string(XHSV[7]));
  }
  int measures() const {
    int count = 0;
    for (const std::string& event : events) count += event.starts_with("measure");
    return count;
  }
};

// Records the ends of the waits it is asked for and waits for none, so that
// a pace of one operation a second is never behind; `on_wait` acts at each.
struct WaitsRecorded : pc::Host {
  std::vector<pc::Instant> waits;
  std::function<void(pc::Machine&, std::size_t wait)> on_wait = [](pc::Machine&, std::size_t) {};
  void wait_until(pc::Machine& machine, pc::Instant until) override {
    waits.push_back(until);
    on_wait(machine, waits.size());
  }
};

// One grid through the driver on a machine of its own, the clock stopped,
// both questions answered by the end of the input.
struct Grid {
  WaitsRecorded host;
  pc::Machine machine{host};
  solvers::NodeArrays a;
  Told told;
  std::vector<std::string> screen;

  void run(int NX, int NY, solvers::Observer& observer) {
    const pc::Machine::Use use(machine);
    machine.set_clock({12, 0, 0, 0});
    driver::reset_tstrun();
    const solvers::Observing observing(&observer);
    console::Line LINE{};
    driver::TSTRUN(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(),
                   a.XGS.data(), a.XSOR.data(), a.XHSV.data(), a.WK1.data(), a.WK2.data(),
                   a.WK3.data(), a.WK4.data(), static_cast<std::int16_t>(NX),
                   static_cast<std::int16_t>(NY), static_cast<std::int16_t>(NX * NY), LINE);
    for (int r = 0; r < pc::kRows; ++r) screen.push_back(machine.row_text(r));
  }
  void run_paced(int NX, int NY) {
    machine.set_pace(1.0);  // one operation a second: a wait's length is its operations
    solvers::Pacer pacer(&told);
    run(NX, NY, pacer);
  }
};

TEST(Pacer, APacedGridComputesShowsAndTellsWhatAnUnpacedOneDoes) {
  Grid unpaced, paced;
  unpaced.run(12, 9, unpaced.told);
  paced.run_paced(12, 9);
  EXPECT_EQ(paced.screen, unpaced.screen);
  EXPECT_EQ(paced.told.events, unpaced.told.events);
  EXPECT_EQ(paced.a.XGS, unpaced.a.XGS);
  EXPECT_EQ(paced.a.XSOR, unpaced.a.XSOR);
  EXPECT_EQ(paced.a.XHSV, unpaced.a.XHSV);
  EXPECT_TRUE(unpaced.host.waits.empty());
}

TEST(Pacer, EachMeasureWaitsForTheOperationsSinceTheOneBefore) {
  Grid grid;
  grid.run_paced(12, 9);
  // The measures of each run, from the events told.
  std::vector<int> measures;
  for (const std::string& event : grid.told.events) {
    if (event.starts_with("run")) measures.push_back(0);
    if (event.starts_with("measure")) ++measures.back();
  }
  ASSERT_EQ(measures.size(), 3u);
  ASSERT_EQ(grid.host.waits.size(), static_cast<std::size_t>(grid.told.measures()));
  std::size_t wait = 0;
  const Solver order[] = {Solver::kGaussSeidel, Solver::kSor, Solver::kHestenesStiefel};
  for (int run = 0; run < 3; ++run) {
    for (int n = 2; n <= measures[run]; ++n) {  // a run's first wait counts from its own start
      const auto waited = grid.host.waits[wait + n - 1] - grid.host.waits[wait + n - 2];
      EXPECT_EQ(std::chrono::duration<double>(waited).count(),
                solvers::operations_to_measure(order[run], 12, 9, n))
          << "run " << run << ", measure " << n;
    }
    wait += measures[run];
  }
}

TEST(Pacer, AKeyTypedDuringAWaitBreaksTheRunAtItsNextIteration) {
  Grid grid;
  grid.host.on_wait = [](pc::Machine& machine, std::size_t wait) {
    if (wait == 3) machine.type_key(' ');
  };
  grid.run_paced(12, 9);
  EXPECT_EQ(grid.screen[2], "operator break!");  // Gauss-Seidel's, after its third iteration
  EXPECT_EQ(grid.screen[4], "solving using SOR");
  EXPECT_NE(grid.screen[5], "operator break!") << "the key is taken by the run it broke";
  ASSERT_GE(grid.told.events.size(), 6u);
  EXPECT_TRUE(grid.told.events[5].starts_with("ended 2 ")) << grid.told.events[5];
}

}  // namespace
