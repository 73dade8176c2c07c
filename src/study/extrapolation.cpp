// Extrapolating a run cut short.
#include "study/extrapolation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace study {

// Takes the geometric mean of the fall per iteration over a history's last quarter, then solves
// for the further iterations that reach the target at that rate.
std::optional<double> observed_factor(std::span<const double> history) {
  assert(history.size() >= 3);
  // With 41 figures this spans 30 to 40; with 3, last / 4 is 0 and the max keeps one step.
  const std::size_t last = history.size() - 1, from = last - std::max<std::size_t>(1, last / 4);
  if (!(history[from] > 0) || !(history[last] > 0)) return std::nullopt;
  return std::pow(history[last] / history[from], 1.0 / static_cast<double>(last - from));
}

std::optional<Extrapolation> extrapolate(std::span<const double> history, double target) {
  const auto factor = observed_factor(history);
  // Written as a negation so that a NaN factor is turned away too.
  if (!factor || !(*factor < 1)) return std::nullopt;
  const std::size_t last = history.size() - 1;
  const double more = std::ceil(std::log(target / history[last]) / std::log(*factor));
  return Extrapolation{*factor, static_cast<std::int64_t>(last) + static_cast<std::int64_t>(more)};
}

}  // namespace study
