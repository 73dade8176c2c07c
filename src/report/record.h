// What the report keeps of a session: each grid's three runs, as measured.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/analysis.h"
#include "solvers/observer.h"

namespace report {

struct RunRecord {
  solvers::Solver solver{};
  int ifail = 0;
  float err0 = 0, errn = 0, reduction = 0, seconds_shown = 0;
  double seconds = 0;          // by the monotonic clock
  std::vector<float> history;  // ERRN of every iteration that computed one
  std::size_t iterations = 0;  // how many it computed: the history's length
  // How far the solution is from the exact one; none when that is unknown.
  std::optional<double> max_error, rms_error;
  double residual = 0;  // the largest |B - A*x|, in double

  // IFAIL 0 is convergence for every solver.
  bool converged() const { return ifail == 0; }
};

// What the session's files show of a grid: its sizes and its three runs'
// figures, the histories left out. A session keeps one a grid, so that its
// memory grows with its grids by no more than these few figures.
struct GridSummary {
  int number = 0;  // in the session, from 1
  int nx = 0, ny = 0;
  RunRecord runs[3];         // their histories empty in a summary
  bool exact_known = false;  // whether the direct solve found the exact solution

  int nodes() const { return nx * ny; }
  // The interior nodes, whose values the solvers work out; the boundary's
  // are given.
  int unknowns() const { return (nx - 2) * (ny - 2); }
  // "003-80x80": the start of the grid's file names.
  std::string stem() const;
  // "80 by 80", as the pages and pictures name the grid.
  std::string sides() const;
};

// A grid as its own files show it: the summary's figures and the details.
struct GridRecord : GridSummary {
  std::vector<float> solutions[3];  // XGS, XSOR, XHSV over the grid's nodes
  std::vector<double> exact;        // the direct solution; empty when singular
  double exact_seconds = 0;
  Analysis analysis;  // theory beside measurement, made after the runs

  // The summary the session keeps of the grid: its runs without their
  // histories.
  GridSummary summary() const;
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

}  // namespace report
