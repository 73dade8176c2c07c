// What a run cut short by the budget would have taken: the factor by which
// its figure fell per iteration over the last quarter of the iterations
// made (the nearest to the asymptotic rate that the run saw), carried on
// to the target. An extrapolation, named so wherever it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace study {

struct Extrapolation {
  double factor;            // observed per iteration, below 1
  std::int64_t iterations;  // from the start, at which the figure reaches the target
};

// `history[n]` is the figure after n iterations (n = 0 the start, at least
// two iterations made), none of its figures yet at `target`. None when the
// figure has not fallen over the last quarter.
std::optional<Extrapolation> extrapolate(std::span<const double> history, double target);

// The factor per iteration over the last quarter of the history (at least
// one iteration; two made at least); none when a figure there is not positive.
std::optional<double> observed_factor(std::span<const double> history);

}  // namespace study
