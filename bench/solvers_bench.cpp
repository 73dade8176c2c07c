// The solvers on the 80 by 80 problem, their screen output going to the
// stand-in, beside baselines of the same methods without screen, keyboard or
// primitive calls: (a) the same arithmetic, (b) plain single precision.
// Each benchmark reports the time of one solver iteration (per_iteration).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>

#include "baselines.h"
#include "console/keys.h"
#include "driver/tstrun.h"
#include "pc/machine.h"
#include "solvers/solvers.h"

namespace {

struct Problem {
  pc::Machine machine;
  pc::Machine::Use use{machine};
  solvers::NodeArrays a;
  console::Line LINE{};
  std::int16_t NX = 80, NY = 80, NXY = 6400;
  float ERR0 = 0, ERRN = 0;
  std::int16_t IFAIL = 0;
  Problem() {
    driver::build_problem(a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(),
                          a.B.data(), NX, NY, NXY, LINE);
  }
  bench::System system() const {
    return {a.AS.data(), a.AN.data(), a.AP.data(), a.AE.data(), a.AW.data(), a.B.data(), NX, NY, NXY};
  }
};

void report(benchmark::State& state, int iterations) {
  state.counters["iterations"] = iterations;
  state.counters["per_iteration"] = benchmark::Counter(
      iterations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The solver iterations of a run: its KEYHIT polls.
struct PollCounter : pc::Host {
  int polls = 0;
  void fetch_keys(pc::Machine&, bool wait) override { polls += !wait; }
};

int iterations_of(const std::function<void(Problem&)>& solve) {
  PollCounter counter;
  Problem p;
  pc::Machine counted(counter);
  pc::Machine::Use use(counted);
  solve(p);
  return counter.polls;
}

void run_solver(benchmark::State& state, void (*solve)(Problem&)) {
  const int iterations = iterations_of(solve);
  Problem p;
  for (auto _ : state) solve(p);
  report(state, iterations);
}

void gs(Problem& p) {
  solvers::SOLVGS(p.a.AS.data(), p.a.AN.data(), p.a.AP.data(), p.a.AE.data(), p.a.AW.data(),
                  p.a.B.data(), p.a.XGS.data(), p.NX, p.NY, p.NXY, p.ERR0, p.ERRN, p.LINE, p.IFAIL);
}
void sor(Problem& p) {
  solvers::SOLVSR(p.a.AS.data(), p.a.AN.data(), p.a.AP.data(), p.a.AE.data(), p.a.AW.data(),
                  p.a.B.data(), p.a.XSOR.data(), p.NX, p.NY, p.NXY, p.ERR0, p.ERRN, p.LINE, p.IFAIL);
}
void hs(Problem& p) {
  solvers::SOLVHS(p.a.AS.data(), p.a.AN.data(), p.a.AP.data(), p.a.AE.data(), p.a.AW.data(),
                  p.a.B.data(), p.a.XHSV.data(), p.a.WK1.data(), p.a.WK2.data(), p.a.WK3.data(),
                  p.a.WK4.data(), p.NX, p.NXY, p.ERR0, p.ERRN, p.LINE, p.IFAIL);
}

void BM_SOLVGS(benchmark::State& state) { run_solver(state, gs); }
void BM_SOLVSR(benchmark::State& state) { run_solver(state, sor); }
void BM_SOLVHS(benchmark::State& state) { run_solver(state, hs); }

// A baseline, with a check that (a) ends on the solver's own solution.
template <typename Run>
void run_baseline(benchmark::State& state, Run run, void (*solver)(Problem&),
                  std::vector<float> solvers::NodeArrays::*solution, bool same_arithmetic) {
  Problem p;
  std::vector<float> x(6400), r(6400), d(6400), ad(6400);
  int iterations = 0;
  for (auto _ : state) iterations = run(p.system(), x.data(), r.data(), d.data(), ad.data());
  report(state, iterations);
  if (same_arithmetic) {
    solver(p);
    state.counters["same_solution"] =
        std::memcmp(x.data(), (p.a.*solution).data(), sizeof(float) * 6400) == 0;
  }
}

void BM_GS_a(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_same_arithmetic(s, x, 1.0f); },
               gs, &solvers::NodeArrays::XGS, true);
}
void BM_GS_b(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_single(s, x, 1.0f); },
               gs, &solvers::NodeArrays::XGS, false);
}
void BM_SOR_a(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_same_arithmetic(s, x, 1.5f); },
               sor, &solvers::NodeArrays::XSOR, true);
}
void BM_SOR_b(benchmark::State& state) {
  run_baseline(state, [](auto s, float* x, auto...) { return bench::gauss_seidel_single(s, x, 1.5f); },
               sor, &solvers::NodeArrays::XSOR, false);
}
void BM_HS_a(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_same_arithmetic, hs, &solvers::NodeArrays::XHSV, true);
}
void BM_HS_b(benchmark::State& state) {
  run_baseline(state, bench::conjugate_gradient_single, hs, &solvers::NodeArrays::XHSV, false);
}

// What one solver iteration spends on the screen and the keyboard.
void BM_progress_and_poll(benchmark::State& state) {
  Problem p;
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
