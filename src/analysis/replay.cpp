// Replaying a run and measuring each of its iterations.
#include "analysis/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "analysis/exact.h"
#include "analysis/off_screen.h"
#include "solvers/solvers.h"

namespace analysis {
namespace {

using solvers::Solver;

// How far x is from x* on the unknowns: the largest |e| and sqrt(e' A e),
// e being x - x* on the unknowns and 0 on the boundary. `e` holds NXY
// values, 0 on the boundary.
struct UnknownsError {
  double max, energy;
};
UnknownsError unknowns_error(const solvers::BandView& A, const float* x,
                             const std::vector<double>& exact, std::vector<double>& e) {
  const int NX = A.NX;
  double worst = 0;
  for (int J = 1; J < A.NY - 1; ++J)
    for (int k = J * NX + 1; k < (J + 1) * NX - 1; ++k) {
      e[k] = x[k] - exact[k];
      if (std::isnan(e[k])) return {e[k], e[k]};
      worst = std::max(worst, std::fabs(e[k]));
    }
  double energy = 0;
  for (int J = 1; J < A.NY - 1; ++J)
    for (int k = J * NX + 1; k < (J + 1) * NX - 1; ++k)
      energy += e[k] * (A.AP[k] * e[k] + A.AS[k] * e[k - NX] + A.AN[k] * e[k + NX] +
                        A.AE[k] * e[k + 1] + A.AW[k] * e[k - 1]);
  return {worst, std::sqrt(energy < 0 ? 0.0 : energy)};  // below 0 only by rounding
}

}  // namespace

bool same_bits(const float* a, const float* b, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    if (std::bit_cast<std::uint32_t>(a[k]) != std::bit_cast<std::uint32_t>(b[k])) return false;
  return true;
}

Replay replay(const solvers::BandView& A, const record::RunRecord& timed,
              const std::vector<float>& history, const std::vector<float>& solution,
              const std::vector<double>& exact) {
  const std::size_t nodes = static_cast<std::size_t>(A.NXY);
  std::vector<float> X(nodes), WK1(nodes), WK2(nodes), WK3(nodes), WK4(nodes);
  std::vector<float> measures;
  std::vector<double> e(nodes, 0.0);
  Replay seen;
  const std::size_t expected = history.size();
  for (auto* kept : {&seen.true_error, &seen.energy_error, &seen.residual}) kept->reserve(expected);
  measures.reserve(expected);
  // x_0 is the start that every solver takes, x(k) = B(k)/AP(k). The
  // conjugate gradient measures each x before its step: its n-th measure
  // sees x_(n-1).
  const bool measured_before_step = timed.solver == Solver::kHestenesStiefel;
  for (std::size_t k = 0; k < nodes; ++k) X[k] = A.B[k] / A.AP[k];
  seen.modes.push_back(modes_at(0, X.data(), exact, A.NX, A.NY));
  Watch watch;
  watch.measures_at_most = expected;  // a broken-off run is broken off where it was
  watch.measured = [&](float ERRN) {
    measures.push_back(ERRN);
    if (const std::size_t k = measures.size() - measured_before_step; k > 0 && written_in_modes(k))
      seen.modes.push_back(modes_at(k, X.data(), exact, A.NX, A.NY));
    const UnknownsError error = unknowns_error(A, X.data(), exact, e);
    seen.true_error.push_back(error.max);
    seen.energy_error.push_back(error.energy);
    seen.residual.push_back(residual(A, X.data()));
  };
  watch.stepped = [&](float ALPHA, float BETA) {
    seen.alpha.push_back(ALPHA);
    seen.beta.push_back(BETA);
  };
  float ERR0 = 0, ERRN = 0;
  i16 IFAIL = -1;
  const i16 NX = static_cast<i16>(A.NX), NY = static_cast<i16>(A.NY), NXY = static_cast<i16>(A.NXY);
  run_off_screen(watch, [&](console::Line& LINE) {
    switch (timed.solver) {
      case Solver::kGaussSeidel:
        return solvers::SOLVGS(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), NX, NY, NXY, ERR0, ERRN,
                               LINE, IFAIL);
      case Solver::kSor:
        return solvers::SOLVSR(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), NX, NY, NXY, ERR0, ERRN,
                               LINE, IFAIL);
      case Solver::kHestenesStiefel:
        return solvers::SOLVHS(A.AS, A.AN, A.AP, A.AE, A.AW, A.B, X.data(), WK1.data(), WK2.data(),
                               WK3.data(), WK4.data(), NX, NXY, ERR0, ERRN, LINE, IFAIL);
    }
  });
  const std::size_t stop = measured_before_step ? seen.alpha.size() : measures.size();
  if (seen.modes.back().iteration != stop)
    seen.modes.push_back(modes_at(stop, X.data(), exact, A.NX, A.NY));
  seen.matches = IFAIL == timed.ifail && solution.size() == nodes && measures.size() == expected &&
                 same_bits(measures.data(), history.data(), expected) &&
                 same_bits(X.data(), solution.data(), nodes);
  if (!seen.matches) seen = Replay{};  // never the histories of another run
  return seen;
}

}  // namespace analysis
