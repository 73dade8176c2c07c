// The orthonormal 2-D DST-I, by FFTW's RODFT00 in both directions.
#include "analysis/sine_transform.h"

#include <fftw3.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>
#include <vector>

namespace analysis {
namespace {

// FFTW's planner and the end of a plan share its global state: only
// executing a plan is safe beside other threads, so planning and
// destroying go one at a time.
std::mutex& planning() {
  static std::mutex lock;
  return lock;
}

// An in-place plan, destroyed once no transform uses it.
struct Plan {
  explicit Plan(fftw_plan made) : plan(made) {}
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  ~Plan() {
    const std::lock_guard held(planning());
    fftw_destroy_plan(plan);
  }
  const fftw_plan plan;
};

// The plans of the last few sizes and alignments met: planning costs far
// more than a small transform, and a grid's transforms are all of one
// size. Executing a plan on new values of its size and alignment gives
// what a plan made for them would (estimating depends on nothing else).
std::shared_ptr<const Plan> plan_for(std::span<double> values, int columns, int rows) {
  constexpr std::size_t kKept = 4;
  using Key = std::tuple<int, int, int>;
  // The latest first; kept for the process, as the helpers that use them are.
  static auto& kept = *new std::vector<std::pair<Key, std::shared_ptr<const Plan>>>;
  std::shared_ptr<const Plan> dropped;  // destroyed once the lock is let go
  const std::lock_guard held(planning());
  const Key key(columns, rows, fftw_alignment_of(values.data()));
  auto found = std::ranges::find(kept, key, &std::pair<Key, std::shared_ptr<const Plan>>::first);
  if (found == kept.end()) {
    // Estimating writes nothing in the values it is planned for.
    const fftw_plan plan = fftw_plan_r2r_2d(rows, columns, values.data(), values.data(),
                                            FFTW_RODFT00, FFTW_RODFT00, FFTW_ESTIMATE);
    if (plan == nullptr) throw std::bad_alloc();
    if (kept.size() == kKept) dropped = std::move(kept.back().second), kept.pop_back();
    kept.emplace_back(key, std::make_shared<const Plan>(plan));
    found = kept.end() - 1;
  }
  std::rotate(kept.begin(), found, found + 1);
  return kept.front().second;
}

}  // namespace

void sine_transform(std::span<double> values, int columns, int rows) {
  assert(columns >= 1 && rows >= 1 && values.size() == std::size_t(columns) * rows);
  const std::shared_ptr<const Plan> plan = plan_for(values, columns, rows);
  fftw_execute_r2r(plan->plan, values.data(), values.data());
  // RODFT00 of length n is 2 sum x_j sin(pi (j+1)(k+1)/(n+1)): orthonormal
  // after 1/sqrt(2(n+1)) in each direction.
  const double scale = 1 / (2 * std::sqrt(double(columns + 1) * double(rows + 1)));
  for (double& value : values) value *= scale;
}

}  // namespace analysis
