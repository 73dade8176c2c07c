// What the conjugate gradient learns of the matrix: its ALPHA and BETA are
// the entries of the Lanczos matrix T_k of its first k steps, whose extreme
// eigenvalues (the Ritz values) approach the interior operator's extreme
// eigenvalues from inside.
#pragma once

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

// From each step's ALPHA and BETA as SOLVHS computes them (BETA 0 on the
// first step).
RitzValues ritz_values(std::span<const float> alpha, std::span<const float> beta);

}  // namespace analysis
