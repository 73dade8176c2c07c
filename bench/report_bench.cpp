// What the report costs: each solver on the 80 by 80 grid with its history
// recorded beside the same solver unobserved, and the writing of an 80 by 80
// grid's files (JSON and two pictures), none of which is in a timed run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "pc/machine.h"
#include "problem.h"
#include "report/files.h"
#include "report/json.h"
#include "report/plots.h"
#include "report/report.h"
#include "solvers/observer.h"

namespace {

struct Grid80 : Problem {
  pc::Machine machine;
  pc::Machine::Use use{machine};
  Grid80() { grid(80, 80); }
};

std::string scratch_directory() {
  char pattern[] = "/tmp/varno-bench-XXXXXX";
  return mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

// A solver run as the driver times it, with or without a report watching.
void run(benchmark::State& state, void (Problem::*solve)(), solvers::Solver solver,
         bool recorded) {
  Grid80 p;
  const std::string directory = scratch_directory();
  report::Report watching(directory, report::session_facts("bench"));
  if (recorded) solvers::set_observer(&watching);
  for (auto _ : state) {
    if (recorded) {
      state.PauseTiming();
      watching.run_starting(solver, p.NXY);  // where the driver takes the memory
      state.ResumeTiming();
    }
    (p.*solve)();
  }
  solvers::set_observer(nullptr);
  std::filesystem::remove_all(directory);
}

void BM_SOLVGS_plain(benchmark::State& s) { run(s, &Problem::gs, solvers::Solver::kGaussSeidel, false); }
void BM_SOLVGS_recorded(benchmark::State& s) { run(s, &Problem::gs, solvers::Solver::kGaussSeidel, true); }
void BM_SOLVSR_plain(benchmark::State& s) { run(s, &Problem::sor, solvers::Solver::kSor, false); }
void BM_SOLVSR_recorded(benchmark::State& s) { run(s, &Problem::sor, solvers::Solver::kSor, true); }
void BM_SOLVHS_plain(benchmark::State& s) {
  run(s, &Problem::hs, solvers::Solver::kHestenesStiefel, false);
}
void BM_SOLVHS_recorded(benchmark::State& s) {
  run(s, &Problem::hs, solvers::Solver::kHestenesStiefel, true);
}

// The three files of one 80 by 80 grid, from its real runs.
void BM_grid_files_80x80(benchmark::State& state) {
  Grid80 p;
  const std::string directory = scratch_directory();
  report::Report recorder(directory, report::session_facts("bench"));
  solvers::set_observer(&recorder);
  recorder.run_starting(solvers::Solver::kGaussSeidel, p.NXY);
  p.gs();
  recorder.run_ended(p.IFAIL, p.ERR0, p.ERRN, 0, 0);
  recorder.run_starting(solvers::Solver::kSor, p.NXY);
  p.sor();
  recorder.run_ended(p.IFAIL, p.ERR0, p.ERRN, 0, 0);
  recorder.run_starting(solvers::Solver::kHestenesStiefel, p.NXY);
  p.hs();
  recorder.run_ended(p.IFAIL, p.ERR0, p.ERRN, 0, 0);
  recorder.grid_ended(p.band(), p.a.XGS.data(), p.a.XSOR.data(), p.a.XHSV.data());
  solvers::set_observer(nullptr);
  const report::GridRecord& grid = recorder.grids().back();
  for (auto _ : state) {
    report::write_file(directory + "/grid.json", report::grid_document(grid).dump(1) + "\n");
    report::write_file(directory + "/convergence.svg", report::convergence_svg(grid));
    report::write_file(directory + "/map.svg", report::map_svg(grid));
  }
  std::filesystem::remove_all(directory);
}

BENCHMARK(BM_SOLVGS_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVGS_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS_recorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_grid_files_80x80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
