// A grid recorded as the driver runs it, on a machine of its own, and
// assessed (its exact solution and each run's distance from it) and
// analysed as the report does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/exact.h"
#include "pc/machine.h"
#include "problem.h"
#include "record/recorder.h"
#include "recorded_grid.h"

struct Shape {
  int nx, ny;
};
inline std::string named(Shape g) { return std::to_string(g.nx) + " by " + std::to_string(g.ny); }

// How far the report takes a grid.
enum class Taken { kAssessed, kAnalysed };

// The grid, as grid `number` of a session, and its problem: the system its
// runs solved.
struct Analysed {
  pc::Machine machine;
  Problem p;
  analysis::AnalysedGrid grid;
  explicit Analysed(Shape g, Taken taken = Taken::kAnalysed, int number = 1) {
    const pc::Machine::Use use(machine);
    p.grid(g.nx, g.ny);
    record::Recorder recorder([&](const solvers::BandView& system, record::GridRecord finished) {
      grid.record = std::move(finished);
      analysis::assess(grid, system);
      if (taken == Taken::kAnalysed) analysis::analyse(grid, system);
    });
    record_grid(recorder, p);
    grid.record.number = number;
  }
};

// The grid analysed, made once for all the tests of a program.
inline const Analysed& analysed(Shape g) {
  static std::map<std::pair<int, int>, std::unique_ptr<Analysed>> grids;
  auto& made = grids[{g.nx, g.ny}];
  if (!made) made = std::make_unique<Analysed>(g);
  return *made;
}

// The grid, assessed, as grid `number` of a session.
inline analysis::AnalysedGrid assessed_grid(Shape g, int number = 1) {
  return Analysed(g, Taken::kAssessed, number).grid;
}
