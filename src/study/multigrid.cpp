// The levels and interpolations of the geometric multigrid.
#include "study/multigrid.h"

#include <numeric>
#include <optional>

namespace study {
namespace {

// The nodes of each part of a side once every second node is kept: node i
// (from 0) is kept when it is odd, as i/2.
std::vector<PetscInt> coarse_parts(const std::vector<PetscInt>& fine_parts) {
  std::vector<PetscInt> parts;
  PetscInt start = 0;
  for (const PetscInt nodes : fine_parts) {
    // The odd i in [start, start + nodes).
    parts.push_back((start + nodes) / 2 - start / 2);
    start += nodes;
  }
  return parts;
}

// The part that holds node i of a side.
int part_of(const std::vector<PetscInt>& parts, PetscInt i, PetscInt* start) {
  *start = 0;
  for (int p = 0;; ++p) {
    if (i < *start + parts[p]) return p;
    *start += parts[p];
  }
}

// One side's interpolation at fine node i: the coarse nodes and weights.
struct Weights {
  PetscInt coarse[2];
  double weight[2];
  int count;
};
Weights side_weights(PetscInt i, PetscInt coarse_side, bool halved) {
  if (!halved) return {{i, 0}, {1, 0}, 1};  // a side too short to halve is kept whole
  if (i % 2 == 1) return {{i / 2, 0}, {1, 0}, 1};
  // Between coarse nodes i/2 - 1 and i/2; either may be the boundary.
  Weights w{{0, 0}, {0, 0}, 0};
  for (const PetscInt c : {i / 2 - 1, i / 2})
    if (c >= 0 && c < coarse_side) w.coarse[w.count] = c, w.weight[w.count++] = 0.5;
  return w;
}

}  // namespace

PetscInt LevelLayout::index(PetscInt i, PetscInt j) const {
  PetscInt x_start, y_start;
  const int column = part_of(column_nodes, i, &x_start), row = part_of(row_nodes, j, &y_start);
  PetscInt before = 0;  // the nodes of the parts before this one, row of processes by row
  for (int r = 0; r < row; ++r)
    for (std::size_t c = 0; c < column_nodes.size(); ++c) before += local_nodes(static_cast<int>(c), r);
  for (int c = 0; c < column; ++c) before += local_nodes(c, row);
  return before + (j - y_start) * column_nodes[column] + (i - x_start);
}

LevelLayout finest_level(const Problem& problem) {
  DMDALocalInfo info;
  check(DMDAGetLocalInfo(problem.dm(), &info));
  PetscInt columns, rows;
  check(DMDAGetInfo(problem.dm(), nullptr, nullptr, nullptr, nullptr, &columns, &rows, nullptr,
                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  const PetscInt *lx, *ly;
  check(DMDAGetOwnershipRanges(problem.dm(), &lx, &ly, nullptr));
  return {info.mx, info.my, {lx, lx + columns}, {ly, ly + rows}};
}

std::optional<LevelLayout> coarser_level(const LevelLayout& fine) {
  const bool halve_x = fine.mx >= 3, halve_y = fine.my >= 3;
  if (!halve_x && !halve_y) return std::nullopt;
  LevelLayout coarse = fine;
  if (halve_x) coarse.mx = fine.mx / 2, coarse.column_nodes = coarse_parts(fine.column_nodes);
  if (halve_y) coarse.my = fine.my / 2, coarse.row_nodes = coarse_parts(fine.row_nodes);
  return coarse;
}

OwnedMat interpolation(const LevelLayout& fine, const LevelLayout& coarse) {
  PetscMPIInt rank;
  check(MPI_Comm_rank(PETSC_COMM_WORLD, &rank));
  const int column = rank % static_cast<int>(fine.column_nodes.size()),
            row = rank / static_cast<int>(fine.column_nodes.size());
  OwnedMat p;
  check(MatCreateAIJ(PETSC_COMM_WORLD, fine.local_nodes(column, row),
                     coarse.local_nodes(column, row), fine.mx * fine.my, coarse.mx * coarse.my, 4,
                     nullptr, 4, nullptr, p.out()));
  const bool halved_x = coarse.mx != fine.mx, halved_y = coarse.my != fine.my;
  const PetscInt x_start = std::accumulate(fine.column_nodes.begin(), fine.column_nodes.begin() + column, PetscInt{0}),
                 y_start = std::accumulate(fine.row_nodes.begin(), fine.row_nodes.begin() + row, PetscInt{0});
  for (PetscInt j = y_start; j < y_start + fine.row_nodes[row]; ++j) {
    const Weights wy = side_weights(j, coarse.my, halved_y);
    for (PetscInt i = x_start; i < x_start + fine.column_nodes[column]; ++i) {
      const Weights wx = side_weights(i, coarse.mx, halved_x);
      const PetscInt fine_index = fine.index(i, j);
      for (int b = 0; b < wy.count; ++b)
        for (int a = 0; a < wx.count; ++a) {
          const PetscInt coarse_index = coarse.index(wx.coarse[a], wy.coarse[b]);
          const PetscScalar value = wx.weight[a] * wy.weight[b];
          check(MatSetValues(p, 1, &fine_index, 1, &coarse_index, &value, INSERT_VALUES));
        }
    }
  }
  check(MatAssemblyBegin(p, MAT_FINAL_ASSEMBLY));
  check(MatAssemblyEnd(p, MAT_FINAL_ASSEMBLY));
  return p;
}

std::vector<LevelLayout> levels(const Problem& problem, PetscInt coarsest_nodes) {
  std::vector<LevelLayout> levels{finest_level(problem)};
  while (levels.back().mx * levels.back().my > coarsest_nodes) {
    auto coarser = coarser_level(levels.back());
    if (!coarser) break;
    levels.push_back(std::move(*coarser));
  }
  return levels;
}

}  // namespace study
