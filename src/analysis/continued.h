// Runs continued past their stop: off the screen, untimed, in the solvers'
// own arithmetic (their own iterations, solvers.h), measuring after every
// iteration how far x is from the exact solution, until the true error is
// as small as the report asks of it. An iteration here is an update of x:
// a sweep of Gauss-Seidel or SOR, a step of the conjugate gradient (whose
// screen counts one iteration more, the error measure that stopped it).
#pragma once

#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "record/record.h"
#include "solvers/band.h"

namespace analysis {

// The true errors at which each run's cost is told.
inline constexpr double kAccuracyLevels[] = {1e-1, 1e-2, 1e-3, 1e-4};
inline constexpr const char* kAccuracyNames[] = {"1e-1", "1e-2", "1e-3", "1e-4"};

// The first iteration of a run continued past its stop
// whose true error is at or below a level: counted as updates of x (sweeps,
// or the conjugate gradient's steps) from the start, 0 when the start is;
// its seconds, the run's own time per iteration (its timing's median, or
// its timed seconds, over its iterations) times them; and whether it lies
// beyond the timed run's stop.
struct Reach {
  int iterations = 0;
  double seconds = 0;
  bool beyond_stop = false;
  bool operator==(const Reach&) const = default;
};
using ToReach = std::array<std::optional<Reach>, std::size(kAccuracyLevels)>;

// A continued run ends when its true error is at or below its goal, or
// when the error stops falling: kStallWindow iterations in a row none of
// which fell below kStallFall times the error at the last fall. It makes
// no more than continued_cap(NXY) iterations, twice the solvers' limit.
inline constexpr int kStallWindow = 100;
inline constexpr double kStallFall = 0.99;
inline constexpr int continued_cap(int NXY) { return 2 * solvers::iteration_limit(NXY); }

enum class ContinuedEnd { kReached, kStalled, kCapped, kSingular };
// "reached", "stalled", "capped", "singular" (the conjugate gradient's pAp).
const char* continued_end_name(ContinuedEnd end);

struct Continued {
  double start_error = 0;          // max |x - x*| over the unknowns at x = B/AP
  std::vector<double> true_error;  // the same after iterations 1, 2, ...
  ContinuedEnd end = ContinuedEnd::kReached;
  bool operator==(const Continued&) const = default;
};

// max |x - x*| over the unknowns of the band's grid.
double unknowns_max_error(const solvers::BandView& A, const float* x,
                          const std::vector<double>& exact);

// max |x - x*| over the unknowns at the solvers' start, x = B/AP.
double start_error(const solvers::BandView& A, const std::vector<double>& exact);

// The goal of a run's true error: the finest accuracy level, and the
// stopping factor times its start.
double continued_goal(double start_error);

// Goes on from x, the state after x_errors.size() sweeps of `solver`
// (Gauss-Seidel, or SOR with the factor omega) whose true errors were
// x_errors, until the error is at or below `goal` (a run that made none
// goes on from x = B/AP).
Continued continue_sweeps(const solvers::BandView& A, solvers::Solver solver, float omega,
                          std::vector<float> x,
                          std::vector<double> x_errors, const std::vector<double>& exact,
                          double goal);

// The conjugate gradient from its start, past the stop of the timed run
// `timed` with error measures `history` and solution `solution`; empty
// (no errors) unless its first iterations were the timed run's, bit for
// bit.
Continued continue_conjugate_gradient(const solvers::BandView& A, const record::RunRecord& timed,
                                      const std::vector<float>& history,
                                      const std::vector<float>& solution,
                                      const std::vector<double>& exact);

// (e_n/e_(n-m))^(1/m) over the true errors e_1..e_n with m = max(1,
// floor(n/4)); none when n < 2 or e_(n-m) = 0.
std::optional<double> observed_factor(std::span<const double> true_error);

// For each level, the first iteration at or below it of a run whose error
// was start_error at the start and true_error after each iteration,
// costing `per_iteration` seconds each; beyond_stop past `stop` iterations.
ToReach to_reach(double start_error, std::span<const double> true_error, double per_iteration,
                 std::size_t stop);
// The same for a fall to the stopping factor times start_error.
std::optional<Reach> to_true_reduction(double start_error, std::span<const double> true_error,
                                       double per_iteration, std::size_t stop);

}  // namespace analysis
