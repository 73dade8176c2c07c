// A run's error written in the model problem's eigenvectors, the discrete
// sine modes (sine_transform.h), at a few of its iterations: the start, the
// powers of two and its stop. How the error's energy ||x_k - x*||^2 is
// shared among the modes tells why a method slows down: Gauss-Seidel and
// SOR damp the rough modes within a few sweeps and then wait on the
// smoothest, whose factor is the slowest; the conjugate gradient takes no
// mode by a fixed factor.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace analysis {

// A mode and its share of the error's energy.
struct ModeShare {
  int i, j;
  double share;
  bool operator==(const ModeShare&) const = default;
};

// The error of x_k, the x after k iterations (Gauss-Seidel's and SOR's
// sweeps, the conjugate gradient's steps), in modes. The shares are none
// when the error is 0 or not finite.
struct Modes {
  std::size_t iteration = 0;
  std::optional<double> share_11;      // in mode (1, 1)
  std::optional<double> share_smooth;  // in the modes with i, j <= 3
  std::optional<double> share_rough;   // with 2i > NX - 1 or 2j > NY - 1: above the middle of
                                       // their range, shorter than four spacings a wave
  std::vector<ModeShare> top;          // the five largest, the largest first
  // Over the unknowns, (NX - 2) a row and row J = 2 first: x_k - x*, and
  // each mode's energy, the square of its coefficient, mode (i, j) at
  // (j-1)*(NX-2) + (i-1).
  std::vector<float> error;
  std::vector<double> energy;
  bool operator==(const Modes&) const = default;
};

// Whether iteration k (0 the start) is written in modes before the stop:
// 0 and the powers of two.
bool written_in_modes(std::size_t k);

// x_k - x* (x over the grid's NX*NY nodes) in modes.
Modes modes_at(std::size_t iteration, const float* x, const std::vector<double>& exact, int NX,
               int NY);

}  // namespace analysis
