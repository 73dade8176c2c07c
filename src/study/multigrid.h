// Geometric multigrid on the grid's own coarsenings, for PETSc's PCMG. A
// side of m interior nodes has m + 1 intervals, which the program's sides
// (80, 160, ...) leave odd, so the DMDA cannot halve them; instead every
// second node along a side (the 2nd, 4th, ...) is kept, floor(m/2) of
// them, and the nodes between are interpolated linearly from their two
// neighbours (a boundary neighbour counts 0), bilinearly on the grid. The
// coarse operators are the Galerkin products P^T A P that PCMG forms.
#pragma once

#include <cstdint>
#include <vector>

#include "study/petsc.h"
#include "study/problem.h"

namespace study {

// The nodes of one level over the processes: the interior's sides, and the
// nodes of each process column and row, as the DMDA lays out the finest.
struct LevelLayout {
  PetscInt mx, my;
  std::vector<PetscInt> column_nodes, row_nodes;

  // The index of node (i, j) in PETSc's order: the processes' parts one
  // after another, each in natural order within.
  PetscInt index(PetscInt i, PetscInt j) const;
  PetscInt local_nodes(int column, int row) const { return column_nodes[column] * row_nodes[row]; }
};

// The finest level: the problem's DMDA.
LevelLayout finest_level(const Problem& problem);
// The next coarser level: node i of a side kept as i/2 when i is odd
// (counting from 0), on the process that holds it; none when no side has
// three nodes or more.
std::optional<LevelLayout> coarser_level(const LevelLayout& fine);

// The interpolation from `coarse` to `fine`, one row per fine node.
OwnedMat interpolation(const LevelLayout& fine, const LevelLayout& coarse);

// The levels from the finest down to one of at most `coarsest_nodes` nodes
// (or as far as the sides halve), finest first.
std::vector<LevelLayout> levels(const Problem& problem, PetscInt coarsest_nodes);

}  // namespace study
