// The solvers on the 80 by 80 problem, their screen output going to the
// stand-in, beside baselines of the same methods without screen, keyboard or
// primitive calls: (a) the same arithmetic in the plain order, (b) plain
// single precision, (w) the same arithmetic in the solvers' wavefront order.
// Each benchmark reports the time of one solver iteration (per_iteration);
// the size table the time of one node in one iteration on smaller grids too.
#include <benchmark/benchmark.h>

#include <cstring>

#include "baselines.h"
#include "console/keys.h"
#include "pc/machine.h"
#include "problem.h"
#include "scripted_host.h"
#include "solvers/solvers.h"

namespace {

void report(benchmark::State& state, int iterations) {
  state.counters["iterations"] = iterations;
  state.counters["per_iteration"] = benchmark::Counter(
      iterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The solver iterations of a run on the n by n grid: its KEYHIT polls.
int iterations_of(void (Problem::*solve)(), int n) {
  ScriptedHost counter;
  SquareGrid p(n);
  pc::Machine counted(counter);
  pc::Machine::Use use(counted);
  (p.*solve)();
  return counter.polls;
}

void run_solver(benchmark::State& state, void (Problem::*solve)()) {
  const int iterations = iterations_of(solve, 80);
  SquareGrid p;
  for (auto _ : state) (p.*solve)();
  report(state, iterations);
}

// The size table: the time of one node update in one iteration, on the
// n by n grid (n the benchmark's argument).
void run_size(benchmark::State& state, void (Problem::*solve)()) {
  const int n = static_cast<int>(state.range(0));
  const int iterations = iterations_of(solve, n);
  SquareGrid p(n);
  for (auto _ : state) (p.*solve)();
  state.counters["iterations"] = iterations;
  state.counters["per_node_iteration"] =
      benchmark::Counter(static_cast<double>(iterations) * n * n,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_size_SOLVGS(benchmark::State& state) { run_size(state, &Problem::gs); }
void BM_size_SOLVSR(benchmark::State& state) { run_size(state, &Problem::sor); }
void BM_size_SOLVHS(benchmark::State& state) { run_size(state, &Problem::hs); }

void BM_SOLVGS(benchmark::State& state) { run_solver(state, &Problem::gs); }
void BM_SOLVSR(benchmark::State& state) { run_solver(state, &Problem::sor); }
void BM_SOLVHS(benchmark::State& state) { run_solver(state, &Problem::hs); }

// A baseline, with a check that (a) ends on the solver's own solution.
template <typename Run>
void run_baseline(benchmark::State& state, Run run, void (Problem::*solver)(),
                  std::vector<float> solvers::NodeArrays::*solution, bool same_arithmetic) {
  SquareGrid p;
  std::vector<float> x(6400), r(6400), d(6400), ad(6400);
  int iterations = 0;
  for (auto _ : state) iterations = run(p.band(), x.data(), r.data(), d.data(), ad.data());
  report(state, iterations);
  if (same_arithmetic) {
    (p.*solver)();
    state.counters["same_solution"] =
        std::memcmp(x.data(), (p.a.*solution).data(), sizeof(float) * 6400) == 0;
  }
}

void BM_GS_a(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_same_arithmetic(s, x, 1.0f); },
               &Problem::gs, &solvers::NodeArrays::XGS, true);
}
void BM_GS_b(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_single(s, x, 1.0f); },
               &Problem::gs, &solvers::NodeArrays::XGS, false);
}
void BM_GS_w(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_wavefront(s, x, 1.0f); },
               &Problem::gs, &solvers::NodeArrays::XGS, true);
}
void BM_SOR_a(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_same_arithmetic(s, x, 1.5f); },
               &Problem::sor, &solvers::NodeArrays::XSOR, true);
}
void BM_SOR_b(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_single(s, x, 1.5f); },
               &Problem::sor, &solvers::NodeArrays::XSOR, false);
}
void BM_SOR_w(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_wavefront(s, x, 1.5f); },
               &Problem::sor, &solvers::NodeArrays::XSOR, true);
}
void BM_HS_a(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_same_arithmetic, &Problem::hs, &solvers::NodeArrays::XHSV, true);
}
void BM_HS_b(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_single, &Problem::hs, &solvers::NodeArrays::XHSV, false);
}

// What one solver iteration spends on the screen and the keyboard.
void BM_progress_and_poll(benchmark::State& state) {
  SquareGrid p;
  std::int16_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::KEYHIT(0));
    solvers::show_progress(++n, 0.00123f, p.LINE);
  }
}

BENCHMARK(BM_SOLVGS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS_w)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOR_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOR_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOR_w)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HS_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HS_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_progress_and_poll);
BENCHMARK(BM_size_SOLVGS)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_size_SOLVSR)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_size_SOLVHS)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
