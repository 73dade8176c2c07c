// The orthonormal 2-D DST-I, by FFTW's RODFT00 in both directions.
#include "analysis/sine_transform.h"

#include <fftw3.h>

#include <cassert>
#include <cmath>
#include <mutex>
#include <new>

namespace analysis {
namespace {

// FFTW's planner and the end of a plan share its global state: only
// executing a plan is safe beside other threads, so planning and
// destroying go one at a time.
std::mutex& planning() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void sine_transform(std::span<double> values, int columns, int rows) {
  assert(columns >= 1 && rows >= 1 && values.size() == std::size_t(columns) * rows);
  fftw_plan plan;
  {
    const std::lock_guard lock(planning());
    // Planned for these very values, in place; estimating writes nothing.
    plan = fftw_plan_r2r_2d(rows, columns, values.data(), values.data(), FFTW_RODFT00, FFTW_RODFT00,
                            FFTW_ESTIMATE);
  }
  if (plan == nullptr) throw std::bad_alloc();
  fftw_execute(plan);
  {
    const std::lock_guard lock(planning());
    fftw_destroy_plan(plan);
  }
  // RODFT00 of length n is 2 sum x_j sin(pi (j+1)(k+1)/(n+1)): orthonormal
  // after 1/sqrt(2(n+1)) in each direction.
  const double scale = 1 / (2 * std::sqrt(double(columns + 1) * double(rows + 1)));
  for (double& value : values) value *= scale;
}

}  // namespace analysis
