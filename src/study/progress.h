// The line on standard error that says how a run goes: the method, the
// grid, the iterations so far and the seconds. On a terminal it is
// rewritten in place, at most ten times a second, and wiped when the run
// ends; elsewhere (a file, a pipe, mpiexec's forwarding) a line is written
// every ten seconds. Only the first process writes it.
#pragma once

#include <cstdint>
#include <string>

namespace study {

class Progress {
 public:
  explicit Progress(bool writes);

  // A run of `method` on `grid` begins.
  void start(const std::string& method, const std::string& grid);
  // `phase`: what the run does now ("iterating", "timing").
  void update(const std::string& phase, std::int64_t iterations, double elapsed_seconds);
  // The run has ended: a terminal's line is wiped.
  void finish();

 private:
  void write(const std::string& text);

  bool writes_, terminal_;
  std::string run_;
  double last_written_ = -1e300;
  bool line_shown_ = false;
};

}  // namespace study
