// The solvers at the coprocessor's pace: the floating-point operations of
// each iteration, counted from what each method computes, and an observer
// that tells the stand-in PC of them as each error measure is taken, so
// that a paced machine (pc::Machine::set_pace) holds every run to its pace.
// The observer is the one call that every solver makes at every iteration,
// and it is told which solver runs on which grid; the time-of-day clock is
// read at a run's two ends only, and the keyboard poll knows no solver. So
// the solvers' code and digits stay as they are, and the report line's
// seconds, read from the real clock, take in the time waited.
#pragma once

#include "solvers/observer.h"

namespace solvers {

// The additions, subtractions, products and quotients of reals (not the
// magnitudes, comparisons and copies) that `solver` does on an NX by NY
// grid from the start of a run to its first error measure, or from error
// measure n - 1 to error measure n: for Gauss-Seidel and SOR the initial
// guess or the last stopping test, then a sweep; for Hestenes-Stiefel the
// initial guess and the first residual, or the rest of iteration n - 1 and
// the recursive residual of iteration n.
double operations_to_measure(Solver solver, int NX, int NY, int n);

// Forwards every call to the observer it wraps (none: nothing is
// forwarded), and tells the current machine the work of each run: its start
// before the run's clock starts, and at each error measure the operations
// since the one before.
class Pacer : public Observer {
 public:
  explicit Pacer(Observer* wrapped) : wrapped_(wrapped) {}

  void grid_starting(const BandView& system) override;
  void run_starting(Solver solver, int NXY) override;
  void error_measured(float ERRN) override;
  void step_taken(float ALPHA, float BETA) override;
  void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) override;
  void grid_ended(const BandView& system, const float* XGS, const float* XSOR,
                  const float* XHSV) override;

 private:
  Observer* wrapped_;
  int NX_ = 0, NY_ = 0;
  Solver solver_ = Solver::kGaussSeidel;
  int measures_ = 0;
};

}  // namespace solvers
