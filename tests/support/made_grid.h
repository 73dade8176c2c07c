// A grid of hand-made runs, for the pictures and pages to show: each
// solver's IFAIL and history of error measures, every node's value in each
// solution and in the exact one.
#pragma once

#include <vector>

#include "analysis/analysis.h"

inline analysis::AnalysedGrid made(int nx, int ny, const int (&ifail)[3],
                                   const std::vector<float> (&history)[3], float value = 0.5f) {
  analysis::AnalysedGrid grid;
  grid.record.number = 1, grid.record.nx = nx, grid.record.ny = ny;
  for (int s = 0; s < 3; ++s) {
    record::RunRecord& run = grid.record.runs[s];
    run.solver = static_cast<solvers::Solver>(s);
    run.ifail = ifail[s];
    run.iterations = history[s].size();
    grid.record.histories[s] = history[s];
    grid.record.solutions[s].assign(static_cast<std::size_t>(nx * ny), value * (s + 1));
    grid.analysis.runs[s].max_error = 1e-3 * (s + 1);
  }
  grid.analysis.exact.assign(static_cast<std::size_t>(nx * ny), 0.25);
  return grid;
}
