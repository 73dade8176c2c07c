// The one window onto the solver runs, for a report of the session: the
// driver and the solvers tell an installed observer what they measure, and
// with none installed (the session without a report) nothing is recorded.
// An observer changes nothing that they show or compute.
#pragma once

#include "solvers/band.h"

namespace solvers {

enum class Solver { kGaussSeidel, kSor, kHestenesStiefel };  // in the driver's order

class Observer {
 public:
  virtual ~Observer() = default;
  // Before a run's clock starts; memory for the run is taken here.
  virtual void run_starting(Solver solver, int NXY) = 0;
  // Each iteration that computed an error measure, the last one included.
  virtual void error_measured(float ERRN) = 0;
  // After the run's clock stopped: its outcome and its report line's figures.
  virtual void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) = 0;
  // After a grid's three runs, before the listing question.
  virtual void grid_ended(const BandView& system, const float* XGS, const float* XSOR,
                          const float* XHSV) = 0;
};

// The installed observer, or nullptr. One process-wide pointer rather than
// an argument: the solvers' and the driver's argument lists are the
// system's own and have no place for it. The report installs its recorder
// here for the session; tests install theirs and take it away after.
Observer* observer();
void set_observer(Observer* observer);

// Tells the observer, if there is one, an iteration's error measure.
inline void measured(float ERRN) {
  if (Observer* watching = observer()) watching->error_measured(ERRN);
}

}  // namespace solvers
