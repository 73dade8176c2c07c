// Continuing runs past their stop.
#include "analysis/continued.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/replay.h"
#include "solvers/solvers.h"

namespace analysis {
namespace {

// Whether a run with these true errors so far is done, and how.
class Ending {
 public:
  Ending(double start_error, double goal, int cap) : mark_(start_error), goal_(goal), cap_(cap) {}
  // After iteration k (from 1) with true error e: how the run ends there,
  // or nothing when it goes on.
  std::optional<ContinuedEnd> after(int k, double e) {
    if (e <= goal_) return ContinuedEnd::kReached;
    if (std::isnan(e)) return ContinuedEnd::kStalled;
    if (e < kStallFall * mark_) mark_ = e, fell_at_ = k;
    if (k - fell_at_ >= kStallWindow) return ContinuedEnd::kStalled;
    if (k >= cap_) return ContinuedEnd::kCapped;
    return std::nullopt;
  }

 private:
  double mark_;
  int fell_at_ = 0;
  const double goal_;
  const int cap_;
};

// max |x - x*| over the unknowns, x(k) being x_at(k).
template <typename X>
double max_error(const solvers::BandView& A, X x_at, const std::vector<double>& exact) {
  double worst = 0;
  for (int J = 1; J < A.NY - 1; ++J)
    for (int k = J * A.NX + 1; k < (J + 1) * A.NX - 1; ++k) {
      const double e = std::fabs(x_at(k) - exact[k]);
      if (std::isnan(e)) return e;
      worst = std::max(worst, e);
    }
  return worst;
}

// The first k (0 for the start) whose error is at or below `level`.
std::optional<Reach> reach(double start_error, std::span<const double> e, double level,
                           double per_iteration, std::size_t stop) {
  auto at = [&](std::size_t k) {
    return Reach{static_cast<int>(k), per_iteration * static_cast<double>(k), k > stop};
  };
  if (start_error <= level) return at(0);
  for (std::size_t k = 0; k < e.size(); ++k)
    if (e[k] <= level) return at(k + 1);
  return std::nullopt;
}

}  // namespace

std::optional<double> observed_factor(std::span<const double> e) {
  const std::size_t n = e.size();
  if (n < 2) return std::nullopt;
  const std::size_t m = std::max<std::size_t>(1, n / 4);
  const double from = e[n - m - 1], to = e[n - 1];  // e_(n-m) and e_n, counted from 1
  if (from == 0) return std::nullopt;
  return std::pow(to / from, 1.0 / static_cast<double>(m));
}

ToReach to_reach(double start_error, std::span<const double> e, double per_iteration,
                 std::size_t stop) {
  ToReach reached;
  for (std::size_t level = 0; level < reached.size(); ++level)
    reached[level] = reach(start_error, e, kAccuracyLevels[level], per_iteration, stop);
  return reached;
}

std::optional<Reach> to_true_reduction(double start_error, std::span<const double> e,
                                       double per_iteration, std::size_t stop) {
  return reach(start_error, e, solvers::kStoppingFactor * start_error, per_iteration, stop);
}

const char* continued_end_name(ContinuedEnd end) {
  switch (end) {
    case ContinuedEnd::kReached: return "reached";
    case ContinuedEnd::kStalled: return "stalled";
    case ContinuedEnd::kCapped: return "capped";
    case ContinuedEnd::kSingular: return "singular";
  }
  return "";
}

double unknowns_max_error(const solvers::BandView& A, const float* x,
                          const std::vector<double>& exact) {
  return max_error(A, [x](int k) { return x[k]; }, exact);
}

double start_error(const solvers::BandView& A, const std::vector<double>& exact) {
  // The solvers' start, x(k) = B(k)/AP(k), node by node: nothing allocated
  // for it on the helpers' shared heap.
  return max_error(A, [&A](int k) -> float { return A.B[k] / A.AP[k]; }, exact);
}

double continued_goal(double start_error) {
  return std::min(kAccuracyLevels[std::size(kAccuracyLevels) - 1],
                  solvers::kStoppingFactor * start_error);
}

Continued continue_sweeps(const solvers::BandView& A, solvers::Solver solver, float omega,
                          std::vector<float> x, std::vector<double> x_errors,
                          const std::vector<double>& exact, double goal) {
  Continued run;
  run.start_error = start_error(A, exact);
  run.true_error = std::move(x_errors);
  Ending ending(run.start_error, goal, continued_cap(A.NXY));
  std::optional<ContinuedEnd> end;
  for (int k = 1; k <= static_cast<int>(run.true_error.size()) && !end; ++k)
    end = ending.after(k, run.true_error[k - 1]);
  while (!end) {
    if (solver == solvers::Solver::kGaussSeidel)
      solvers::gauss_seidel_sweep(A, x.data());
    else
      solvers::sor_sweep(A, omega, x.data());
    run.true_error.push_back(unknowns_max_error(A, x.data(), exact));
    end = ending.after(static_cast<int>(run.true_error.size()), run.true_error.back());
  }
  run.end = *end;
  return run;
}

Continued continue_conjugate_gradient(const solvers::BandView& A, const record::RunRecord& timed,
                                      const std::vector<float>& history,
                                      const std::vector<float>& solution,
                                      const std::vector<double>& exact) {
  const std::size_t nodes = static_cast<std::size_t>(A.NXY);
  std::vector<float> x(nodes), r(nodes), p(nodes), Ap(nodes), scratch(nodes);
  solvers::ConjugateGradient cg(A, x.data(), r.data(), p.data(), Ap.data(), scratch.data());
  Continued run;
  if (solution.size() != nodes || !cg.start()) return run;
  // The timed run's x: after one step fewer than its error measures when
  // the measure stopped it (or its pAp did), after as many otherwise.
  const std::size_t measures = history.size();
  const bool measure_ended = timed.ifail == 0 || timed.ifail == 2;
  if (measures == 0 && measure_ended) return run;
  const std::size_t timed_steps = measure_ended ? measures - 1 : measures;
  bool matches = timed_steps == 0 && same_bits(x.data(), solution.data(), nodes);
  run.start_error = unknowns_max_error(A, x.data(), exact);
  Ending ending(run.start_error, continued_goal(run.start_error), continued_cap(A.NXY));
  for (std::size_t k = 1;; ++k) {
    const float ERRN = cg.residual(k == 1);
    if (k <= measures && !same_bits(&ERRN, &history[k - 1], 1)) return Continued{};
    if (!cg.direction(k == 1)) {
      run.end = ContinuedEnd::kSingular;
      break;
    }
    cg.advance();
    if (k == timed_steps) matches = same_bits(x.data(), solution.data(), nodes);
    run.true_error.push_back(unknowns_max_error(A, x.data(), exact));
    // Never before the timed run's last error measure, which it checks.
    const std::optional<ContinuedEnd> end = ending.after(static_cast<int>(k), run.true_error.back());
    if (end && k >= measures) {
      run.end = *end;
      break;
    }
  }
  if (!matches || run.true_error.size() < timed_steps) return Continued{};
  return run;
}

}  // namespace analysis
