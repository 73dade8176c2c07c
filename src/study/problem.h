// The model problem of the program on a grid of the study, held by PETSc:
// the interior unknowns on a DMDA spread over the processes, the five-point
// operator (4 on the diagonal, -1 to each interior neighbour) with the
// boundary's values carried to the right-hand side (1 on the first row and
// column, 0 on the last ones), and the start of every method, the program's
// B/AP, which is 0 at every interior node. The exact solution x* comes from
// the sine-transform solve on the first process.
#pragma once

#include <optional>

#include "study/grid.h"
#include "study/petsc.h"

namespace study {

// The processes laid out over the interior as columns by rows.
struct ProcessGrid {
  int columns, rows;
};

// The layout of `processes` over the grid's interior that makes the parts
// squarest, each part at least one node each way; none when the interior
// is too small for that many processes.
std::optional<ProcessGrid> process_grid(int processes, const Grid& grid);

class Problem {
 public:
  Problem(const Grid& grid, ProcessGrid layout);

  const Grid& grid() const { return grid_; }
  DM dm() const { return dm_; }
  Mat matrix() const { return matrix_; }
  Vec rhs() const { return rhs_; }
  Vec exact() const { return exact_; }

  // A vector of the problem's layout, zero: the start.
  OwnedVec start() const;
  // max |x - x*| over the interior, which is the max over the grid: the
  // boundary's values are exact.
  double true_error(Vec x) const;
  // |b - A x|_2 / |b|_2.
  double relative_residual(Vec x) const;

  // max |x*|, the true error of the start.
  double start_error() const { return start_error_; }
  // max |b - A x*| / max |b|: how exact x* is.
  double exact_residual() const { return exact_residual_; }
  double rhs_norm() const { return rhs_norm_; }

 private:
  void assemble();
  void solve_exactly();

  Grid grid_;
  OwnedDm dm_;
  OwnedMat matrix_;
  OwnedVec rhs_, exact_;
  mutable OwnedVec work_;
  double start_error_ = 0, exact_residual_ = 0, rhs_norm_ = 0;
};

}  // namespace study
