// The fast Poisson solve of the model problem: the interior operator (4 on
// the diagonal, -1 to each of the four neighbours) is diagonal in the 2-D
// discrete sine basis, so two sine transforms and a division solve it, in
// O(N log N) operations, on one process. FFTW's RODFT00 is the transform;
// its speed depends on the factors of 2(m+1) for a side of m unknowns.
#pragma once

#include <cstdint>
#include <fftw3.h>

namespace study {

class SineTransform {
 public:
  // Plans the solve of an mx by my interior, with FFTW's planner `flags`
  // (FFTW_ESTIMATE, FFTW_MEASURE): the planning is the solve's setup.
  SineTransform(std::int64_t mx, std::int64_t my, unsigned flags);
  SineTransform(const SineTransform&) = delete;
  SineTransform& operator=(const SineTransform&) = delete;
  ~SineTransform();

  // The values in natural order (i along X fastest): the right-hand side
  // before solve(), the solution after.
  double* values() { return values_; }
  void solve();

 private:
  std::int64_t mx_, my_;
  double* values_;
  fftw_plan plan_;
};

}  // namespace study
