// A study's run made up for a test: a method on a grid and a number of
// processes, named as the study names it, with its count and its seconds to
// the true error's fall.
#pragma once

#include <cstdint>

#include "study/methods.h"
#include "study/results.h"

inline study::RunResult made_run(study::Family family, study::Grid grid, int processes,
                                 std::int64_t iterations, study::Timing seconds) {
  study::RunResult r;
  r.family = family;
  r.method = study::method_name(family, processes);
  r.label = study::method_label(family, processes);
  r.grid = grid;
  r.processes = processes;
  r.true_error.iterations = iterations;
  r.true_error.seconds = seconds;
  return r;
}
