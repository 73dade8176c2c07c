// The recorder keeps each grid's runs as the driver and the solvers tell
// them: in the driver's order, every error measure, each run's figures, and
// the three solutions; and it numbers the grids of its session.
#include "record/recorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "problem.h"
#include "recorded_grid.h"

namespace {

// The error measures of each run, as an observer of its own hears them.
struct Heard : solvers::Observer {
  std::vector<float> measures[3];
  int run = -1;
  void run_starting(solvers::Solver solver, int) override { run = static_cast<int>(solver); }
  void error_measured(float ERRN) override { measures[run].push_back(ERRN); }
  void run_ended(int, float, float, float, float) override {}
  void grid_ended(const solvers::BandView&, const float*, const float*, const float*) override {}
};

TEST(Recorder, EachGridAsTold) {
  pc::Machine machine;
  const pc::Machine::Use use(machine);
  std::vector<record::GridRecord> grids;
  record::Recorder recorder([&](const solvers::BandView& system, record::GridRecord grid) {
    EXPECT_EQ(system.NXY, grid.nodes());
    grids.push_back(std::move(grid));
  });
  Heard heard;
  for (const auto& [nx, ny] : {std::pair{10, 10}, {3, 3}}) {
    Problem p;
    p.grid(nx, ny);
    record_grid(heard, p);
    p.grid(nx, ny);
    record_grid(recorder, p);
    const record::GridRecord& grid = grids.back();
    EXPECT_EQ(grid.number, static_cast<int>(grids.size()));
    EXPECT_EQ(grid.nx, nx);
    EXPECT_EQ(grid.ny, ny);
    EXPECT_EQ(grid.unknowns(), (nx - 2) * (ny - 2));
    const std::vector<float>* solutions[3] = {&p.a.XGS, &p.a.XSOR, &p.a.XHSV};
    for (int s = 0; s < 3; ++s) {
      const record::RunRecord& run = grid.runs[s];
      EXPECT_EQ(run.solver, static_cast<solvers::Solver>(s));
      EXPECT_EQ(grid.histories[s], heard.measures[s]) << nx << " " << s;
      EXPECT_EQ(run.iterations, grid.histories[s].size());
      ASSERT_FALSE(grid.histories[s].empty());
      EXPECT_EQ(run.err0, grid.histories[s].front());
      EXPECT_EQ(run.errn, grid.histories[s].back());
      EXPECT_GE(run.seconds, 0);
      EXPECT_EQ(grid.solutions[s],
                std::vector<float>(solutions[s]->begin(), solutions[s]->begin() + nx * ny));
      heard.measures[s].clear();
    }
  }
  EXPECT_TRUE(grids[0].runs[1].converged());
  EXPECT_EQ(grids[1].runs[1].ifail, 3) << "SOR reaches its limit on the 3 by 3 grid";
}

}  // namespace
