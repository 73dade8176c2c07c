// The report's first layer: what a session observed of each grid, as the
// driver and the solvers told it, before anything is worked out from it.
// It uses the solvers' names for things and nothing above them.
#pragma once

#include <cstddef>
#include <vector>

#include "solvers/observer.h"

namespace record {

// A timed run as the screen showed it and the clocks measured it.
struct RunRecord {
  solvers::Solver solver{};
  int ifail = 0;
  float err0 = 0, errn = 0, reduction = 0, seconds_shown = 0;
  double seconds = 0;          // by the monotonic clock
  std::size_t iterations = 0;  // those that computed an error measure

  // IFAIL 0 is convergence for every solver.
  bool converged() const { return ifail == 0; }
  // The updates of x the run made: a sweep, or a conjugate-gradient step,
  // after each error measure but the last of a conjugate gradient that
  // converged or found p.Ap singular.
  std::size_t updates() const;
  bool operator==(const RunRecord&) const = default;
};

// A grid of the session: its number and sizes.
struct Grid {
  int number = 0;  // in the session, from 1
  int nx = 0, ny = 0;

  int nodes() const { return nx * ny; }
  // The interior nodes, whose values the solvers work out; the boundary's
  // are given.
  int unknowns() const { return (nx - 2) * (ny - 2); }
  bool operator==(const Grid&) const = default;
};

// A grid's three runs in the driver's order, with what they left behind:
// the error measure of every iteration and the three solutions.
struct GridRecord : Grid {
  RunRecord runs[3];
  std::vector<float> histories[3];  // ERRN of every iteration that computed one
  std::vector<float> solutions[3];  // XGS, XSOR, XHSV over the grid's nodes
  bool operator==(const GridRecord&) const = default;
};

// "Gauss-Seidel", "SOR", "Hestenes-Stiefel".
const char* solver_name(solvers::Solver solver);
// "gauss_seidel", "sor", "hestenes_stiefel".
const char* solver_key(solvers::Solver solver);
// What the solver's ERRN measures, in words.
const char* error_measure(solvers::Solver solver);
// The outcome that the solver's IFAIL code names: "converged", "singular",
// "break", "limit" or "input error".
const char* outcome(solvers::Solver solver, int ifail);

}  // namespace record
