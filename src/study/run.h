// One run: a method on one grid, on the processes of the study. An
// iterative method goes from the program's start until its true max error
// has fallen to the stopping factor of its start and its relative residual
// to 1e-8, watched at every iteration, or until the budget ends it (after
// two iterations at the least, so that a factor is seen); then the solve
// to each target is run again without the watching and timed, from a
// solver set up afresh, the median of five where it takes under a second.
// A direct solve is timed the same way, and always runs to its end.
#pragma once

#include "study/methods.h"
#include "study/options.h"
#include "study/problem.h"
#include "study/progress.h"
#include "study/results.h"

namespace study {

struct RunSettings {
  int processes = 1;
  Scaling series = Scaling::sizes;
  double budget_seconds = 60;
};

RunResult run_method(const Method& method, const Problem& problem, const RunSettings& settings,
                     Progress& progress);

}  // namespace study
