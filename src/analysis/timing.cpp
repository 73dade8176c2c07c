// Timing the runs and the direct solves again, alone.
#include "analysis/timing.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "analysis/direct.h"
#include "analysis/off_screen.h"
#include "solvers/solvers.h"

namespace analysis {
namespace {

// The run `timed` once more off the screen, broken off where it ended.
void solve_again(const solvers::BandView& A, const record::RunRecord& timed, std::size_t measures) {
  const std::size_t nodes = static_cast<std::size_t>(A.NXY);
  // The iterate and the work vectors start at zero on every call, so each repeat sets out from the
  // same start. They are made inside the timed call, so their allocation counts in its seconds.
  std::vector<float> X(nodes), WK1(nodes), WK2(nodes), WK3(nodes), WK4(nodes);
  float ERR0 = 0, ERRN = 0;
  i16 IFAIL = 0;
  // The node count must stay within 32767, or the narrowing to 16 bits changes it.
  const i16 NX = static_cast<i16>(A.NX), NY = static_cast<i16>(A.NY), NXY = static_cast<i16>(A.NXY);
  Watch watch;
  watch.measures_at_most = measures;
  run_off_screen(watch, [&](console::Line& LINE) {
    switch (timed.solver) {
      case solvers::Solver::kGaussSeidel:
        return solvers::SOLVGS(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), NX, NY, NXY, ERR0,
                               ERRN, LINE, IFAIL);
      case solvers::Solver::kSor:
        return solvers::SOLVSR(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), NX, NY, NXY, ERR0,
                               ERRN, LINE, IFAIL);
      case solvers::Solver::kHestenesStiefel:
        return solvers::SOLVHS(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), WK1.data(),
                               WK2.data(), WK3.data(), WK4.data(), NX, NXY, ERR0, ERRN, LINE,
                               IFAIL);
    }
  });
}

}  // namespace

// Sorts its own copy and reads the spread from its ends: 3, 1, 2, 5 and 4 seconds give the median
// 3, the least 1 and the most 5.
Timing timing_of(std::vector<double> seconds) {
  std::ranges::sort(seconds);
  const std::size_t n = seconds.size();
  // An even count has no middle element, so the two around the middle are averaged: of four, those
  // at 1 and 2.
  const double median = n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
  return {median, seconds.front(), seconds.back(), static_cast<int>(n)};
}

Timing timed(const std::function<void()>& work, int repeats) {
  std::vector<double> seconds;
  for (int r = 0; r < repeats; ++r) {
    const auto started = std::chrono::steady_clock::now();
    work();
    // The clock is read before the store, so growth of the vector stays out of the time.
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
  return timing_of(std::move(seconds));
}

void time_alone(AnalysedGrid& grid, const solvers::BandView& system) {
  Analysis& analysis = grid.analysis;
  for (DirectSolve& solve : analysis.direct)
    for (const DirectMethod& method : direct_methods())
      if (method.method == solve.method) {
        const Timing timing = timed([&] { method.solve(system); });
        solve.seconds = timing.median;
      }
  // Must follow the loop, which renews the seconds copied here. Without direct solves exact_best
  // has no element to index.
  if (!analysis.direct.empty()) analysis.exact_seconds = analysis.direct[analysis.exact_best].seconds;
  for (int s = 0; s < 3; ++s) {
    const record::RunRecord& run = grid.record.runs[s];
    // A run without iterations has nothing to repeat and keeps the timing it had.
    if (run.iterations == 0) continue;
    analysis.runs[s].timing = timed([&] { solve_again(system, run, run.iterations); });
  }
  // Comes last because the counts are costed by the times set above.
  cost_counts(grid);
}

}  // namespace analysis
