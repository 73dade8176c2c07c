// The orthonormal 2-D DST-I, by FFTW's RODFT00 in both directions.
#include "analysis/sine_transform.h"

#include <fftw3.h>

#include <cassert>
#include <cmath>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

namespace analysis {
namespace {

// An in-place plan for each size and alignment met, made once and kept:
// planning costs far more than a small transform. FFTW's planner shares
// its global state, so plans are made one at a time; executing a plan on
// new values of the same size and alignment is safe beside other threads,
// and gives what a plan made for those values would (estimating depends on
// nothing else).
fftw_plan plan_for(std::span<double> values, int columns, int rows) {
  static std::mutex lock;
  static std::map<std::tuple<int, int, int>, fftw_plan> plans;
  const std::lock_guard held(lock);
  const auto key = std::tuple(columns, rows, fftw_alignment_of(values.data()));
  auto found = plans.find(key);
  if (found != plans.end()) return found->second;
  // Estimating writes nothing in the values it is planned for.
  const fftw_plan plan = fftw_plan_r2r_2d(rows, columns, values.data(), values.data(),
                                          FFTW_RODFT00, FFTW_RODFT00, FFTW_ESTIMATE);
  if (plan == nullptr) throw std::bad_alloc();
  plans.emplace(key, plan);
  return plan;
}

}  // namespace

void sine_transform(std::span<double> values, int columns, int rows) {
  assert(columns >= 1 && rows >= 1 && values.size() == std::size_t(columns) * rows);
  fftw_execute_r2r(plan_for(values, columns, rows), values.data(), values.data());
  // RODFT00 of length n is 2 sum x_j sin(pi (j+1)(k+1)/(n+1)): orthonormal
  // after 1/sqrt(2(n+1)) in each direction.
  const double scale = 1 / (2 * std::sqrt(double(columns + 1) * double(rows + 1)));
  for (double& value : values) value *= scale;
}

}  // namespace analysis
