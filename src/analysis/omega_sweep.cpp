// The runs of the SOR factor sweep.
#include "analysis/omega_sweep.h"

#include <chrono>

#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "solvers/solvers.h"

namespace analysis {

std::vector<SweepRun> omega_sweep(double omega_optimal) {
  std::vector<SweepRun> runs;
  auto add = [&](double omega) { runs.emplace_back().omega = static_cast<float>(omega); };
  for (int hundredths = 100; hundredths < 200; hundredths += 5)
    add(hundredths / 100.0);  // the timed run's factor exactly among them
  add(omega_optimal);
  return runs;
}

const SweepRun* best_run(const std::vector<SweepRun>& sweep) {
  const SweepRun* best = nullptr;
  for (const SweepRun& run : sweep)
    if (run.ifail == 0 && (best == nullptr || run.iterations < best->iterations)) best = &run;
  return best;
}

void run_sweep(SweepRun& run, const solvers::BandView& system, const std::vector<double>& exact) {
  std::vector<float> X(static_cast<std::size_t>(system.NXY));
  float ERR0 = 0, ERRN = 0;
  i16 IFAIL = 0;
  const auto started = std::chrono::steady_clock::now();
  const std::size_t measures = run_off_screen({}, [&](console::Line& LINE) {
    solvers::sor_with_factor(system, run.omega, X.data(), ERR0, ERRN, LINE, IFAIL);
  });
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  run.iterations = static_cast<int>(measures);
  run.ifail = IFAIL;
  run.max_error.reset();
  if (!exact.empty()) run.max_error = distance(exact, X.data(), system.NX, system.NY).max_error;
}

}  // namespace analysis
