// The coprocessor's pace: at most so many floating-point operations a
// second, the work told as it is done.
#pragma once

#include <chrono>
#include <optional>

namespace pc {

using Instant = std::chrono::steady_clock::time_point;

class Pace {
 public:
  explicit Pace(double operations_per_second) : operations_per_second_(operations_per_second) {}

  // The work told from now on starts now.
  void start_now() { until_ = std::chrono::steady_clock::now(); }

  // Told of `operations` more done: the instant until which the work told
  // so far is to take, when that is yet to come.
  std::optional<Instant> after(double operations);

 private:
  double operations_per_second_;
  Instant until_{};  // when the work told so far may end
};

}  // namespace pc
