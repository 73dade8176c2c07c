// What the conjugate gradient learns of the matrix: its ALPHA and BETA are
// the entries of the Lanczos matrix T_k of its first k steps, whose extreme
// eigenvalues (the Ritz values) approach the interior operator's extreme
// eigenvalues from inside.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace analysis {

struct RitzValues {
  // The extreme eigenvalues of T_k after each step k; NaN from the first
  // step whose ALPHA or BETA leave T_k without a real spectrum.
  std::vector<double> min, max;
  // All eigenvalues of T_k after each step k, ascending; empty from that step.
  std::vector<std::vector<double>> all;
};

// The Ritz values of a run's steps, found a range of steps at a time: each
// step's T_k is the leading part of the last one, and its eigenvalues are
// found on their own, so that ranges of steps may be found side by side.
class RitzSteps {
 public:
  // From each step's ALPHA and BETA as SOLVHS computes them (BETA 0 on the
  // first step).
  RitzSteps(std::span<const float> alpha, std::span<const float> beta);
  std::size_t steps() const { return steps_; }
  // Finds the values of steps [first, last); ranges that do not overlap
  // may be found at the same time.
  void find(std::size_t first, std::size_t last);
  // The values of every step, each found by then.
  RitzValues take() { return std::move(ritz_); }

 private:
  std::size_t steps_;
  std::vector<double> diagonal_, off_diagonal_;  // of T_k for every real k
  RitzValues ritz_;
};

// Every step's, found here.
RitzValues ritz_values(std::span<const float> alpha, std::span<const float> beta);

// Ranges of [0, steps) to be found side by side, about `parts` of them, of
// about equal work (bisection over T_k costs about k^2).
std::vector<std::size_t> ritz_ranges(std::size_t steps, std::size_t parts);

}  // namespace analysis
