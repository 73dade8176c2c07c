// The sine-transform solve.
#include "study/sine_transform.h"

#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace study {
namespace {

// The eigenvalues 2 - 2 cos(pi k/(m+1)), k = 1..m, of the 1-D operator
// (2 on the diagonal, -1 beside it) on m unknowns.
std::vector<double> eigenvalues(std::int64_t m) {
  std::vector<double> lambda(m);
  for (std::int64_t k = 0; k < m; ++k)
    lambda[k] = 2 - 2 * std::cos(std::numbers::pi * static_cast<double>(k + 1) / static_cast<double>(m + 1));
  return lambda;
}

}  // namespace

SineTransform::SineTransform(std::int64_t mx, std::int64_t my, unsigned flags)
    : mx_(mx), my_(my), values_(fftw_alloc_real(mx * my)) {
  if (values_ == nullptr) throw std::bad_alloc();
  // RODFT00 in both directions, in place; Y is the slow index.
  plan_ = fftw_plan_r2r_2d(static_cast<int>(my), static_cast<int>(mx), values_, values_,
                           FFTW_RODFT00, FFTW_RODFT00, flags);
}

SineTransform::~SineTransform() {
  fftw_destroy_plan(plan_);
  fftw_free(values_);
}

void SineTransform::solve() {
  fftw_execute(plan_);  // b^ = S b, S the unnormalised 2-D sine transform
  const std::vector<double> lambda_x = eigenvalues(mx_), lambda_y = eigenvalues(my_);
  // S S = 4 (mx+1)(my+1) I, so x = S (b^ / lambda) / (4 (mx+1)(my+1)).
  const double normalisation = 4.0 * static_cast<double>(mx_ + 1) * static_cast<double>(my_ + 1);
  for (std::int64_t j = 0; j < my_; ++j)
    for (std::int64_t i = 0; i < mx_; ++i)
      values_[j * mx_ + i] /= (lambda_x[i] + lambda_y[j]) * normalisation;
  fftw_execute(plan_);
}

}  // namespace study
