// The model problem on a DMDA, and its exact solution.
#include "study/problem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "study/sine_transform.h"

namespace study {
namespace {

// The right-hand side at interior node (i, j), counted from 0: the values
// of its boundary neighbours, 1 on the first column (i = 0) and on the
// first row (j = 0), 0 on the last ones.
double boundary_sum(PetscInt i, PetscInt j) { return (i == 0 ? 1.0 : 0.0) + (j == 0 ? 1.0 : 0.0); }

}  // namespace

// Tries every way to write the number of processes as columns times rows. For 6 on an interior of
// 100 by 50, 3 by 2 gives parts of 33.3 by 25, a ratio of 1.33, against 3 for 2 by 3 and for 6 by
// 1, and 12 for 1 by 6.
std::optional<ProcessGrid> process_grid(int processes, const Grid& grid) {
  std::optional<ProcessGrid> best;
  double best_imbalance = std::numeric_limits<double>::infinity();
  for (int columns = 1; columns <= processes; ++columns) {
    if (processes % columns != 0) continue;
    const int rows = processes / columns;
    // A part without a node is ruled out before PETSc sees the layout. With 7 processes on a 3 by
    // 3 interior both 1 by 7 and 7 by 1 fail, and the result stays empty.
    if (columns > grid.interior_x() || rows > grid.interior_y()) continue;
    // How far a part is from square: the ratio of its sides, at least 1.
    const double width = static_cast<double>(grid.interior_x()) / columns,
                 height = static_cast<double>(grid.interior_y()) / rows;
    const double imbalance = std::max(width / height, height / width);
    // Strictly less, so a tie keeps the layout with fewer columns: 2 processes on a square
    // interior get 1 column and 2 rows.
    if (imbalance < best_imbalance) {
      best_imbalance = imbalance;
      best = ProcessGrid{columns, rows};
    }
  }
  return best;
}

// The order matters: the right-hand side must be assembled before work_ is duplicated from it and
// its norm taken, and solve_exactly uses the matrix, the right-hand side and work_. Every process
// must construct it together, with columns times rows equal to their number.
Problem::Problem(const Grid& grid, ProcessGrid layout) : grid_(grid) {
  check(DMDACreate2d(PETSC_COMM_WORLD, DM_BOUNDARY_NONE, DM_BOUNDARY_NONE, DMDA_STENCIL_STAR,
                     static_cast<PetscInt>(grid.interior_x()),
                     static_cast<PetscInt>(grid.interior_y()), layout.columns, layout.rows, 1, 1,
                     nullptr, nullptr, dm_.out()));
  // The DMDA has its sizes and parts only after this call; the matrix and vectors made from it
  // need them.
  check(DMSetUp(dm_));
  assemble();
  check(VecDuplicate(rhs_, work_.out()));
  check(VecNorm(rhs_, NORM_2, &rhs_norm_));
  solve_exactly();
}

// Each process sets the rows of its own nodes. The loops run over global indices, which
// MatSetValuesStencil and the array from DMDAVecGetArray both take, so no offset is subtracted.
void Problem::assemble() {
  check(DMCreateMatrix(dm_, matrix_.out()));
  check(DMCreateGlobalVector(dm_, rhs_.out()));
  DMDALocalInfo info;
  check(DMDAGetLocalInfo(dm_, &info));
  PetscScalar** b;
  check(DMDAVecGetArray(dm_, rhs_, &b));
  for (PetscInt j = info.ys; j < info.ys + info.ym; ++j)
    for (PetscInt i = info.xs; i < info.xs + info.xm; ++i) {
      // MatStencil's fields come in the order k, j, i, c, so the row index stands before the
      // column index.
      const MatStencil row{0, j, i, 0};
      MatStencil columns[5];
      PetscScalar values[5];
      int n = 0;
      // The comma makes both assignments use the same n before it grows. A neighbour on the
      // boundary gets no entry, its value being in b instead: the corner node (0, 0) of a larger
      // interior has three entries and b = 2.
      columns[n] = row, values[n++] = 4;
      if (i > 0) columns[n] = {0, j, i - 1, 0}, values[n++] = -1;
      if (i < info.mx - 1) columns[n] = {0, j, i + 1, 0}, values[n++] = -1;
      if (j > 0) columns[n] = {0, j - 1, i, 0}, values[n++] = -1;
      if (j < info.my - 1) columns[n] = {0, j + 1, i, 0}, values[n++] = -1;
      check(MatSetValuesStencil(matrix_, 1, &row, n, columns, values, INSERT_VALUES));
      b[j][i] = boundary_sum(i, j);
    }
  check(DMDAVecRestoreArray(dm_, rhs_, &b));
  check(MatAssemblyBegin(matrix_, MAT_FINAL_ASSEMBLY));
  check(MatAssemblyEnd(matrix_, MAT_FINAL_ASSEMBLY));
  // PETSc takes this on the caller's word and may choose methods by it, so it must stay true if
  // the stencil changes.
  check(MatSetOption(matrix_, MAT_SPD, PETSC_TRUE));
}

void Problem::solve_exactly() {
  // On the first process, in natural order; then spread in the DMDA's order.
  OwnedVec natural;
  check(DMDACreateNaturalVector(dm_, natural.out()));
  OwnedScatter to_first;
  OwnedVec whole;  // all of x* on the first process, nothing on the others
  check(VecScatterCreateToZero(natural, to_first.out(), whole.out()));
  PetscMPIInt rank;
  check(MPI_Comm_rank(PETSC_COMM_WORLD, &rank));
  // Only the first process holds the whole vector and transforms it. The scatters that follow are
  // collective and must stay outside this block.
  if (rank == 0) {
    const std::int64_t mx = grid_.interior_x(), my = grid_.interior_y();
    SineTransform transform(mx, my, FFTW_ESTIMATE);
    // i runs fastest, as in the DMDA's natural order, so the solution can be copied over as it
    // lies.
    for (std::int64_t j = 0; j < my; ++j)
      for (std::int64_t i = 0; i < mx; ++i)
        transform.values()[j * mx + i] = boundary_sum(static_cast<PetscInt>(i), static_cast<PetscInt>(j));
    transform.solve();
    PetscScalar* values;
    check(VecGetArray(whole, &values));
    std::copy(transform.values(), transform.values() + mx * my, values);
    check(VecRestoreArray(whole, &values));
  }
  // The scatter was built from natural to whole; reversed, with the vectors swapped, it spreads
  // the first process's values over all.
  check(VecScatterBegin(to_first, whole, natural, INSERT_VALUES, SCATTER_REVERSE));
  check(VecScatterEnd(to_first, whole, natural, INSERT_VALUES, SCATTER_REVERSE));
  check(DMCreateGlobalVector(dm_, exact_.out()));
  check(DMDANaturalToGlobalBegin(dm_, natural, INSERT_VALUES, exact_));
  check(DMDANaturalToGlobalEnd(dm_, natural, INSERT_VALUES, exact_));

  check(VecNorm(exact_, NORM_INFINITY, &start_error_));
  check(MatMult(matrix_, exact_, work_));
  check(VecAYPX(work_, -1, rhs_));  // b - A x*
  PetscReal residual, rhs_max;
  check(VecNorm(work_, NORM_INFINITY, &residual));
  check(VecNorm(rhs_, NORM_INFINITY, &rhs_max));
  // The divisor is 2, not 0: node (0, 0) touches both boundaries of value 1, and no node has a
  // larger b.
  exact_residual_ = residual / rhs_max;
}

OwnedVec Problem::start() const {
  OwnedVec x;
  check(DMCreateGlobalVector(dm_, x.out()));
  check(VecSet(x, 0));
  return x;
}

// Collective, so every process must call it. It overwrites work_, which relative_residual also
// uses, so neither leaves anything there for a later call.
double Problem::true_error(Vec x) const {
  check(VecWAXPY(work_, -1, exact_, x));
  PetscReal error;
  check(VecNorm(work_, NORM_INFINITY, &error));
  return error;
}

// The start, being zero, gives exactly |b| / |b| = 1. The same steps as for the exact solution's
// residual, but in the 2-norm.
double Problem::relative_residual(Vec x) const {
  check(MatMult(matrix_, x, work_));
  check(VecAYPX(work_, -1, rhs_));
  PetscReal residual;
  check(VecNorm(work_, NORM_2, &residual));
  return residual / rhs_norm_;
}

}  // namespace study
