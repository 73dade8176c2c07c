// How far the grid's exact solution x* is from the continuous problem's:
// the harmonic function u on the grid's rectangle, its nodes h apart both
// ways, with the grid's boundary values on its sides. Past that distance
// the algebraic error of an iteration is smaller than the error the grid
// itself makes, and iterating on buys nothing of the continuous answer.
//
// u is the sum of one Fourier series a side: for a side of length L at
// value 1, the others at 0, at a point s along it and t from it in a
// rectangle S deep,
//   sum over odd n of 4/(n pi) sin(n pi s/L) sinh(n pi (S-t)/L)/sinh(n pi S/L),
// whose terms fall as exp(-n pi t/L) at every node off the side, however
// near a corner, so that it converges fast where the sine series of the
// whole rectangle would converge slowly. Each node's series is summed
// until what is left of it, bounded by a geometric series, is below half a
// unit in the last place of its sum. The corners, where a side at 1 meets
// a side at 0, enter no interior equation of the grid and no series: u
// takes the grid's own values there and on the sides.
#pragma once

#include <optional>
#include <vector>

#include "solvers/band.h"

namespace analysis {

// u at the grid's NX*NY nodes, node k = (J-1)*NX + I at k-1. Each side's
// value is read from the system's B/AP on it, the same along each side.
std::vector<double> continuous_solution(const solvers::BandView& system);

// |x* - u| over the unknowns.
struct Discretisation {
  double max = 0, rms = 0;
  // The largest over the unknowns at least a quarter of each side from the
  // boundary: 4 min(I-1, NX-I) >= NX-1 and 4 min(J-1, NY-J) >= NY-1.
  double interior_max = 0;
  int at_I = 0, at_J = 0;  // where the largest is
  bool operator==(const Discretisation&) const = default;
};
Discretisation discretisation(const std::vector<double>& exact,
                              const std::vector<double>& continuous, int NX, int NY);

}  // namespace analysis
