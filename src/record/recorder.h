// The observer of a report: it keeps what the driver and the solvers tell
// it of each run, and hands each finished grid on. It only records; what
// becomes of a grid is for the layers above.
#pragma once

#include <chrono>
#include <functional>

#include "record/record.h"
#include "solvers/observer.h"

namespace record {

class Recorder : public solvers::Observer {
 public:
  // Takes each finished grid: its system (valid only during the call), and
  // its number, sizes, three runs and three solutions as recorded.
  using Finished = std::function<void(const solvers::BandView& system, GridRecord grid)>;
  // `before_run`, when given, is called before each run's clock starts.
  explicit Recorder(Finished finished, std::function<void()> before_run = {})
      : finished_(std::move(finished)), before_run_(std::move(before_run)) {}

  void run_starting(solvers::Solver solver, int NXY) override;
  void error_measured(float ERRN) override;
  void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) override;
  void grid_ended(const solvers::BandView& system, const float* XGS, const float* XSOR,
                  const float* XHSV) override;

 private:
  Finished finished_;
  std::function<void()> before_run_;
  GridRecord current_;
  int grids_ = 0;  // grids finished so far
  int run_ = 0;    // the run under way in current_
  std::chrono::steady_clock::time_point started_;
};

}  // namespace record
