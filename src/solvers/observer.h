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
  // Once a grid's system is built, before its three runs; other observers
  // need not listen.
  virtual void grid_starting(const BandView& system) { (void)system; }
  // Before a run's clock starts; memory for the run is taken here.
  virtual void run_starting(Solver solver, int NXY) = 0;
  // Each iteration that computed an error measure, the last one included.
  virtual void error_measured(float ERRN) = 0;
  // Each step of the conjugate gradient, with its ALPHA and BETA as computed
  // (BETA is 0 on the first step); other observers need not listen.
  virtual void step_taken(float ALPHA, float BETA) { (void)ALPHA, (void)BETA; }
  // After the run's clock stopped: its outcome and its report line's figures.
  virtual void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) = 0;
  // After a grid's three runs, before the listing question.
  virtual void grid_ended(const BandView& system, const float* XGS, const float* XSOR,
                          const float* XHSV) = 0;
};

// The installed observer, or nullptr. One pointer a thread rather than an
// argument: the solvers' and the driver's argument lists are the system's
// own and have no place for it. The report installs its recorder for the
// session, and its runs off the screen install theirs on their own threads.
Observer* observer();

// Installs an observer on this thread (nullptr: none) for as long as it
// lives; the one installed before comes back however the scope ends.
class Observing {
 public:
  explicit Observing(Observer* observer);
  ~Observing();
  Observing(const Observing&) = delete;
  Observing& operator=(const Observing&) = delete;

 private:
  Observer* const before_;
};

// Tells the observer, if there is one, an iteration's error measure.
inline void measured(float ERRN) {
  if (Observer* watching = observer()) watching->error_measured(ERRN);
}

// Tells the observer, if there is one, a conjugate-gradient step's factors.
inline void stepped(float ALPHA, float BETA) {
  if (Observer* watching = observer()) watching->step_taken(ALPHA, BETA);
}

}  // namespace solvers
