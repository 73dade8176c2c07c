// The solvers on the 80 by 80 problem, their screen output going to the
// stand-in, beside baselines of the same methods without screen, keyboard or
// primitive calls: (a) the same arithmetic, (b) plain single precision.
// Each benchmark reports the time of one solver iteration (per_iteration).
#include <benchmark/benchmark.h>

#include <cstring>

#include "baselines.h"
#include "console/keys.h"
#include "pc/machine.h"
#include "problem.h"
#include "scripted_host.h"
#include "solvers/solvers.h"

namespace {

// The 80 by 80 problem on a machine of its own.
struct Grid80 : Problem {
  pc::Machine machine;
  pc::Machine::Use use{machine};
  Grid80() { grid(80, 80); }
};

void report(benchmark::State& state, int iterations) {
  state.counters["iterations"] = iterations;
  state.counters["per_iteration"] = benchmark::Counter(
      iterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The solver iterations of a run: its KEYHIT polls.
int iterations_of(void (Problem::*solve)()) {
  ScriptedHost counter;
  Grid80 p;
  pc::Machine counted(counter);
  pc::Machine::Use use(counted);
  (p.*solve)();
  return counter.polls;
}

void run_solver(benchmark::State& state, void (Problem::*solve)()) {
  const int iterations = iterations_of(solve);
  Grid80 p;
  for (auto _ : state) (p.*solve)();
  report(state, iterations);
}

void BM_SOLVGS(benchmark::State& state) { run_solver(state, &Problem::gs); }
void BM_SOLVSR(benchmark::State& state) { run_solver(state, &Problem::sor); }
void BM_SOLVHS(benchmark::State& state) { run_solver(state, &Problem::hs); }

// A baseline, with a check that (a) ends on the solver's own solution.
template <typename Run>
void run_baseline(benchmark::State& state, Run run, void (Problem::*solver)(),
                  std::vector<float> solvers::NodeArrays::*solution, bool same_arithmetic) {
  Grid80 p;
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
void BM_SOR_a(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_same_arithmetic(s, x, 1.5f); },
               &Problem::sor, &solvers::NodeArrays::XSOR, true);
}
void BM_SOR_b(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_single(s, x, 1.5f); },
               &Problem::sor, &solvers::NodeArrays::XSOR, false);
}
void BM_HS_a(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_same_arithmetic, &Problem::hs, &solvers::NodeArrays::XHSV, true);
}
void BM_HS_b(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_single, &Problem::hs, &solvers::NodeArrays::XHSV, false);
}

// What one solver iteration spends on the screen and the keyboard.
void BM_progress_and_poll(benchmark::State& state) {
  Grid80 p;
  std::int16_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(console::KEYHIT(0));
    solvers::show_progress(++n, 0.00123f, p.LINE);
  }
}

BENCHMARK(BM_SOLVGS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GS_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVSR)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOR_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOR_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SOLVHS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HS_a)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HS_b)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_progress_and_poll);

}  // namespace

BENCHMARK_MAIN();
