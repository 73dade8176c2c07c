// The report of a session (varno --report DIR): it observes the runs, and
// as soon as a grid's three runs have ended solves the grid's system
// directly, then writes the grid's JSON file, its convergence, map and error
// pictures, session.json, from the second grid on scaling.svg, and the page
// index.html. A file that cannot be written is remembered, and the session
// goes on.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "report/json.h"
#include "report/record.h"
#include "solvers/observer.h"

namespace report {

class Report : public solvers::Observer {
 public:
  // A report into `directory`, made if missing; the reason when it cannot
  // be written.
  static std::optional<std::string> check(const std::string& directory);
  Report(std::string directory, SessionFacts facts);

  void run_starting(solvers::Solver solver, int NXY) override;
  void error_measured(float ERRN) override;
  void run_ended(int IFAIL, float ERR0, float ERRN, float reduction, float seconds) override;
  void grid_ended(const solvers::BandView& system, const float* XGS, const float* XSOR,
                  const float* XHSV) override;

  // Each file that could not be written, with the reason, one a line.
  const std::vector<std::string>& failures() const { return failures_; }
  const std::vector<GridRecord>& grids() const { return grids_; }

 private:
  void write(const std::string& name, const std::string& content);

  std::string directory_;
  SessionFacts facts_;
  std::vector<GridRecord> grids_;
  GridRecord current_;
  int run_ = 0;  // the run under way in current_
  std::chrono::steady_clock::time_point started_;
  std::vector<std::string> failures_;
};

// The facts of a session starting now: the program's version, the local
// date and time, the processor's name as the system reports it.
SessionFacts session_facts(const std::string& version);

}  // namespace report
