// One grid's runs told to an observer as the driver tells them: each solver
// between run_starting and run_ended, then grid_ended with the three
// solutions. The solvers run for real, so the observer hears their error
// measures too; the report line's reduction and seconds are zero, as with
// the clock stopped. A machine must be installed (the solvers write their
// progress rows).
#pragma once

#include "problem.h"
#include "solvers/observer.h"

inline void record_grid(solvers::Observer& observer, Problem& p) {
  const solvers::Observing observing(&observer);
  struct Run {
    solvers::Solver solver;
    void (Problem::*solve)();
  };
  for (const Run& run : {Run{solvers::Solver::kGaussSeidel, &Problem::gs},
                         Run{solvers::Solver::kSor, &Problem::sor},
                         Run{solvers::Solver::kHestenesStiefel, &Problem::hs}}) {
    observer.run_starting(run.solver, p.NXY);
    (p.*run.solve)();
    observer.run_ended(p.IFAIL, p.ERR0, p.ERRN, 0, 0);
  }
  observer.grid_ended(p.band(), p.a.XGS.data(), p.a.XSOR.data(), p.a.XHSV.data());
}
